// Each case is compiled on its own: the well-formed ones must compile, the
// others must be rejected by the format check. Cases 10 and 11 break for
// another reason, so that a judge which passes them is seen to be wrong.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int i;
    Char ch;
    Single x;
#if CASE == 0 // well-formed
    scan("%f,%f,%d", &x, &x, &i);
    scan("%c", &ch);
    print("%d is", i);
    print("%c\n", ch);
    print("%c%d", i, ch);
    print("%8.4f+%8.4fi\n", x, x * 2.0);
    print("100%%\n");
#elif CASE == 1 // one argument too many
    print("%d\n", i, i);
#elif CASE == 2 // one argument too few
    print("%d,%d\n", i);
#elif CASE == 3 // a real given to an integer conversion
    print("%d\n", x);
#elif CASE == 4 // an integer given to a real conversion
    print("%8.4f\n", i);
#elif CASE == 5 // a real conversion without its precision
    print("%f\n", x);
#elif CASE == 6 // a read into the wrong type of target
    scan("%d", &x);
#elif CASE == 7 // a character read into an integer
    scan("%c", &i);
#elif CASE == 8 // an unknown conversion
    print("%x\n", i);
#elif CASE == 9 // a host integer
    print("%d\n", 5);
#elif CASE == 10 // a well-formed call beside an error of another kind
    print("%d\n", i);
    undeclared_name = 1;
#elif CASE == 11 // a mismatch beside an error of another kind
    print("%d\n", x);
    undeclared_name = 1;
#endif
}
