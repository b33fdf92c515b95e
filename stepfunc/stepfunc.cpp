// Prints y = x + 10 for x greater than 12, and y = x - 12 otherwise.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int x, y;

    scan("%d", &x);
    if (x > 12)
        y = x + 10;
    else
        y = x - 12;
    print("%d\n", y);
}
