// The path functions never crash; ExtOfPath raises nothing but
// std::invalid_argument; each part has the shape it promises.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "FuzzText.h"
#include "util/MyFunc.h"

namespace {

// Both slashes count as separators in the checks below.
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = FuzzText(data, size);

    const std::u16string withDelim = AddPathDelim(path);
    // Even for an empty path, the result must end in a separator.
    if (withDelim.empty() || !IsSeparator(withDelim.back())) std::abort();

    const std::u16string dir = DirOfPath(path);
    if (!dir.empty() && !IsSeparator(dir.back())) std::abort();
    // The folder may be at most one character longer than the path, for an added separator.
    if (dir.size() > path.size() + 1) std::abort();

    const std::u16string name = NameOfPath(path);
    // The name must be a tail of the path.
    if (name.size() > path.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) std::abort();

    bool refused = false;
    std::u16string ext;
    try {
        ext = ExtOfPath(path);
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    // A refusal is allowed only for a path with neither folder nor name.
    if (refused && (!dir.empty() || !name.empty())) std::abort();
    // An extension starts with a dot and is no longer than the path.
    if (!ext.empty() && (ext[0] != u'.' || ext.size() > path.size())) std::abort();
    return 0;
}
