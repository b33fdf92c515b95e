// An if/else nested in an if that has no else of its own.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int x = 2, y = -1, z = 2;

    if (x < y) {
        if (y < 0)
            z = 0;
        else
            z = z + 1;
    }
    print("%d\n", z);
}
