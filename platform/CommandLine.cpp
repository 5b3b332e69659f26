// The command line of a Windows program split into its arguments as the C
// runtime splits it for argv (the rules it documents, as they stand since
// 2008). System-free, so that both builds test it.
//
//   The program's name: up to the first blank (space or tab) outside double
//   quotes; the quotes are not part of it, and a backslash is a character.
//   Then arguments, separated by blanks outside double quotes:
//     "      opens or closes a quoted part, which keeps blanks; inside one,
//            "" is one literal quote and the part goes on
//     \      a backslash, unless backslashes run up to a quote: 2n of them
//            give n, and the quote opens or closes; 2n + 1 give n and the
//            quote is a literal one
//   A quoted part left open runs to the end of the line.
#include "platform/ProgramArguments.h"

namespace platform {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
    std::vector<std::u16string> args;
    std::size_t i = 0;
    const std::size_t n = line.size();
    if (n == 0) return args;

    std::u16string name;
    for (bool quoted = false; i < n && (quoted || !IsBlank(line[i])); ++i) {
        if (line[i] == u'"') {
            quoted = !quoted;
        } else {
            name += line[i];
        }
    }
    args.push_back(std::move(name));

    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) return args;
        std::u16string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            std::size_t backslashes = 0;
            while (i < n && line[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i == n || line[i] != u'"') {
                arg.append(backslashes, u'\\');  // not before a quote: each one itself
                if (backslashes == 0) arg += line[i++];
                continue;
            }
            arg.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 1) {
                arg += u'"';  // escaped by the odd one
            } else if (quoted && i + 1 < n && line[i + 1] == u'"') {
                arg += u'"';  // "" inside quotes
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
        }
        args.push_back(std::move(arg));
    }
}

}  // namespace platform
