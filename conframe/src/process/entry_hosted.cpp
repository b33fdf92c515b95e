// The process entry on a hosted C library.
#include "process/process.h"

int main(int, char**, char** environment)
{
    conframe::detail::run(environment);
}
