/* The leap-year program in plain C and stdio, for the start-up comparison. */
#include <stdio.h>

int main(void)
{
    int year = 0, leap;

    scanf("%d", &year);
    if (year % 4 != 0)
        leap = 0;
    else if (year % 100 != 0)
        leap = 1;
    else if (year % 400 == 0)
        leap = 1;
    else
        leap = 0;

    if (leap != 0)
        printf("%d is", year);
    else
        printf("%d is not", year);
    printf("a leap year.\n");
    return 0;
}
