// Echoes one character, turned into lower case if it is a capital letter.
#include <conframe.h>

using namespace conframe;

void conframe::main()
{
    Char ch;

    scan("%c", &ch);
    ch = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
    print("%c\n", ch);
}
