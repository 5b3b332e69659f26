/*
 * Finds the characters of a page's names that fail a round trip through the ANSI code page, trying
 * a whole text first and its characters one by one only when that fails, and gathers the names
 * that lose any.
 */
#include "app/NamesInCodePage.h"

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

// The text is what the exchange file would carry back to it.
bool ComesBack(std::u16string_view text) {
    // A text that cannot be encoded at all, or whose decoding fails or differs, does not come
    // back.
    const auto bytes = platform::EncodeAnsi(text);
    if (!bytes) return false;
    const auto decoded = platform::DecodeAnsi(*bytes);
    return decoded && *decoded == text;
}

}  // namespace

std::u16string CharactersOutOfCodePage(std::u16string_view text) {
    if (ComesBack(text)) return {};
    // One character at a time: only the ones that fail are named.
    std::u16string lost;
    for (std::size_t i = 0; i < text.size();) {
        // A high surrogate followed by a low one is taken as one two-unit character; a lone
        // surrogate is checked on its own.
        const std::size_t length =
            i + 1 < text.size() && SurrogateKind(text[i]) == 1 && SurrogateKind(text[i + 1]) == 2 ? 2 : 1;
        const std::u16string_view character = text.substr(i, length);
        if (!ComesBack(character) && lost.find(character) == std::u16string::npos) lost += character;
        i += length;
    }
    return lost;
}

std::vector<TNameOutOfCodePage> NamesOutOfCodePage(const TLayerTable& page) {
    std::vector<TNameOutOfCodePage> found;
    const auto check = [&found](bool group, std::size_t index, const std::u16string& name) {
        std::u16string lost = CharactersOutOfCodePage(name);
        if (!lost.empty()) found.push_back({group, static_cast<std::int32_t>(index), name, std::move(lost)});
    };
    for (std::size_t g = 0; g < page.lgp.size(); ++g) check(true, g, page.lgp[g]);
    for (std::size_t i = 0; i < page.lay.size(); ++i) check(false, i, page.lay[i]);
    return found;
}
