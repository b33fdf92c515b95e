// elsebind with its else bound to the outer if.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int a = 100, x = 10, y = 20, ok1 = 5, ok2 = 0;

    if (x < y) {
        if (y != 0)
            if (ok1 == 0)
                a = 1;
    } else if (ok2 != 0)
        a = 10;
    print("%d\n", a);
}
