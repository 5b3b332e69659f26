// Fuzz bytes as UTF-16 text. The first byte chooses the reading: even, one
// code unit per byte (the number and comma grammars are ASCII, so the fuzzer
// reaches them quickly); odd, two bytes per unit, little-endian (any unit,
// surrogates and U+0000 included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::u16string FuzzText(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size == 0) return text;
    const bool wide = (data[0] & 1) != 0;
    ++data;
    --size;
    if (wide) {
        text.reserve(size / 2);
        for (std::size_t k = 0; k + 1 < size; k += 2) {
            text += static_cast<char16_t>(data[k] | (data[k + 1] << 8));
        }
    } else {
        text.assign(data, data + size);
    }
    return text;
}
