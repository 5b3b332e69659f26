// Prints what razodira::Arguments() gives this program, one argument a line
// in brackets, as UTF-8: the transform tests start it with arguments of
// their choice and read what arrived.
#include <cstdio>
#include <string>

#include "exchange/RazOdira.h"

int main() {
    for (const std::u16string& arg : razodira::Arguments()) std::printf("[%s]\n", razodira::ToUtf8(arg).c_str());
    return 0;
}
