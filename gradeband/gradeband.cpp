// Maps a score to a letter by its tens digit.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Single grade;
    Int x;

    scan("%f", &grade);
    x = Int(grade / 10.0);
    switch (x.value()) {
    case 10:
    case 9: print("A\n"); break;
    case 8: print("B\n"); break;
    case 7: print("C\n"); break;
    case 6: print("D\n"); break;
    default: print("E\n"); break;
    }
}
