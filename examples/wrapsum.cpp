// A thirteenth program on the installed frame: it adds two numbers the way
// the console does, in 16 bits that wrap around.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int a, b;

    scan("%d,%d", &a, &b);
    print("%d + %d = %d\n", a, b, a + b);
}
