// The platform the fuzz targets run the frame on: the unit tests' fake
// platform, with standard input served from the fuzzer's bytes in reads of
// a chosen size. Its end of the process jumps back to the fuzz driver, so
// that one input can neither end the run nor taint the next.
#pragma once

#include <cstddef>
#include <string>

#include "fake_platform.h"

namespace fuzz {

// A fresh host, and the frame's streams and heap as a new process has them.
fake::host& fresh(std::string input, std::size_t read_size);

using fake::current;
using fake::ends_with;

} // namespace fuzz
