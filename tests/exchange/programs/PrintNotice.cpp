// Writes each of its arguments as a notice for the user (razodira::Notice):
// the transform tests start it and read what reached its standard error.
#include <string>

#include "exchange/RazOdira.h"

int main() {
    for (const std::u16string& arg : razodira::Arguments())
        if (!razodira::Notice(arg)) return 1;
    return 0;
}
