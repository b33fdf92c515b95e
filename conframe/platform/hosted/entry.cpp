// The process entry on a hosted C library.
#include "platform/platform.h"

int main(int, char**, char** environment) { conframe::detail::platform::start_with_list(environment); }
