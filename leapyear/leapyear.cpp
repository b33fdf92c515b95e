// States whether a year is a leap year by the Gregorian rule.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int year, leap;

    scan("%d", &year);
    if (year % 4 != 0)
        leap = 0;
    else if (year % 100 != 0)
        leap = 1;
    else if (year % 400 == 0)
        leap = 1;
    else
        leap = 0;

    if (leap != 0)
        print("%d is", year);
    else
        print("%d is not", year);
    print("a leap year.\n");
}
