// Three integers set to 1, printed in three layouts.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int x, y, z;

    x = y = z = 1;
    print("%d,%d\n", x, y);
    print("%d,%d,%d\n", x, y, z);
    x = y = z = 1;
    print("x=%d,y=%d,z=%d\n", x, y, z);
}
