// Prints three numbers in ascending order, sorted by three exchanges.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Single a, b, c, t;

    scan("%f,%f,%f", &a, &b, &c);
    if (a > b) {
        t = a;
        a = b;
        b = t;
    }
    if (a > c) {
        t = a;
        a = c;
        c = t;
    }
    if (b > c) {
        t = b;
        b = c;
        c = t;
    }
    print("%5.2f,%5.2f,%5.2f", a, b, c);
}
