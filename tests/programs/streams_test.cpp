// Standard output that is not what a program expects. Input that cannot be
// read is tested for every program with the other broken surroundings.

#include "program_run.h"

namespace conframe::program_tests {
namespace {

using harness::Output;

// Output that cannot be taken at all is tested for every program with the
// other broken surroundings; here, a pipe that only makes the writer wait.
TEST(LostOutput, NonblockingPipeReceivesEverything) {
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.program);
    expect_normal_end(run_program(sample.program, sample.input, Mode::pipe, {},
                                  small_environment, {.output = Output::nonblocking_pipe}),
                      sample.text);
  }
}

}  // namespace
}  // namespace conframe::program_tests
