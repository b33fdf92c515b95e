// A greeting, the larger of two constants, and the largest of three.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int x = 2, y = 1, z = 3, max;

    print("OK\n");
    if (x > y)
        print("%d\n", x);
    else
        print("%d\n", y);

    if (x > y && x > z)
        max = x;
    else if (y > x && y > z)
        max = y;
    else
        max = z;
    print("%d\n", max);
}
