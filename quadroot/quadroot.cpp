// Reports the kind and the values of the roots of a*x*x + b*x + c = 0.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Single a, b, c, disc, x1, x2, realpart, imagpart;

    scan("%f,%f,%f", &a, &b, &c);
    print("The equation");
    if (!(fabs(a) > 1e-06)) {
        print("is not quadratic");
        return;
    }
    disc = b * b - a * 4.0 * c;
    if (!(fabs(disc) > 1e-06)) {
        print("has two equal roots:%8.4f\n", -b / (a * 2.0));
    } else if (disc > 1e-06) {
        x1 = (sqrt(disc) + (-b)) / (a * 2.0);
        x2 = ((-b) - sqrt(disc)) / (a * 2.0);
        print("has distinct real roots:%8.4fand %8.4f\n", x1, x2);
    } else {
        realpart = -b / (a * 2.0);
        imagpart = sqrt(-disc) / (a * 2.0);
        print("has complex roots:\n");
        print("%8.4f+%8.4fi\n", realpart, imagpart);
        print("%8.4f-%8.4fi\n", realpart, imagpart);
    }
}
