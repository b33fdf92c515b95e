/* The quadratic-roots program in plain C and stdio, for the start-up
   comparison. */
#include <math.h>
#include <stdio.h>

int main(void)
{
    /* Coefficients that scanf does not fill stay 0, so empty input leaves a at 0 and ends in the
       not-quadratic branch. */
    float a = 0, b = 0, c = 0, disc, x1, x2, realpart, imagpart;

    scanf("%f,%f,%f", &a, &b, &c);
    printf("The equation");
    if (fabs(a) <= 1e-06) {
        printf("is not quadratic");
        return 0;
    }
    /* For 1,-3,2 this is 9 - 8 = 1, which gives the roots 2 and 1. */
    disc = b * b - (a * 4.0) * c;
    if (fabs(disc) <= 1e-06) {
        printf("has two equal roots:%8.4f\n", -b / (a * 2.0));
    } else if (disc > 1e-06) {
        x1 = (sqrt(disc) + (-b)) / (a * 2.0);
        x2 = ((-b) - sqrt(disc)) / (a * 2.0);
        printf("has distinct real roots:%8.4fand %8.4f\n", x1, x2);
    } else {
        realpart = -b / (a * 2.0);
        /* The negation gives sqrt a positive argument: for 1,2,5 disc is -16, so the parts are -1
           and 2. */
        imagpart = sqrt(-disc) / (a * 2.0);
        printf("has complex roots:\n");
        printf("%8.4f+%8.4fi\n", realpart, imagpart);
        printf("%8.4f-%8.4fi\n", realpart, imagpart);
    }
    return 0;
}
