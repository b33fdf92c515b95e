// A freight charge from price, weight and distance, with a discount that
// grows with the distance in bands of 250.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int c, s;
    Single p, w, d, f;

    scan("%f,%f,%d", &p, &w, &s);
    if (s >= 3000)
        c = 12;
    else
        c = s / 250;
    switch (c.value()) {
    case 0: d = 0.0; break;
    case 1: d = 2.0; break;
    case 2:
    case 3: d = 5.0; break;
    case 4:
    case 5:
    case 6:
    case 7: d = 8.0; break;
    case 8:
    case 9:
    case 10:
    case 11: d = 10.0; break;
    case 12: d = 15.0; break;
    }
    f = p * w * s * (1.0 - d / 100.0);
    print("freight=%15.4f", f);
}
