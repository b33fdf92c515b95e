// Three nested selections over comparisons of constants, one case falling
// through into the next.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int a = 2, b = 7, c = 5;

    switch ((a > 0).value()) {
    case 1:
        switch ((b < 0).value()) {
        case 1: print("@"); break;
        case 2: print("!"); break;
        }
        [[fallthrough]];
    case 0:
        switch ((c == 5).value()) {
        case 0: print("*"); break;
        case 1: print("#"); break;
        }
        print("&");
        break;
    }
    print("\n");
}
