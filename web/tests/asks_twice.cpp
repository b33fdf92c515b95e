// A program of the browser tests' own: it writes a prompt before each of
// two reads, so the console must show each prompt before the read waits,
// and a second read must wait for a second line.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Int first, second;

    print("first? ");
    scan("%d", &first);
    print("second? ");
    scan("%d", &second);
    print("sum=%d\n", first + second);
}
