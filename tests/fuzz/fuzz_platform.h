// The platform layer of the fuzz targets: standard input served from the
// fuzzer's bytes in reads of a chosen size, writes collected, and the end of
// the process turned into a jump back to the fuzz driver, so that one input
// can neither end the run nor taint the next.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace fuzz {

struct host {
    std::string input;
    std::size_t input_pos = 0;
    std::size_t read_size = 512; // the most one read returns
    std::string written[3];
};

// A fresh host, and the frame's streams and heap as a new process has them.
host& fresh(std::string input, std::size_t read_size);
host& current();

// Runs `body` and returns the status of the end it took (-1 if it returned).
// The end jumps back here past `body` and the frame: what `body` holds on
// its stack is not destroyed, so it must hold nothing that needs to be.
int ends_with(const std::function<void()>& body);

} // namespace fuzz
