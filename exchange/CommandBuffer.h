// The command buffer of TJGdata (t_Mem): the command lines the writer collects
// for the exchange file, one per entry, in the order they were appended.
//
// It reads like the std::vector<std::u16string> it stands for: size() is the
// allocated length (0 or a multiple of 1000, growing in blocks of 1000 as
// t_MemN grows), t_Mem[i] is line i as text (empty text past the lines
// held), and begin()/end() walk the lines. A line is handed out by value,
// never as a reference: lines change only through TJGdata (SendMem and the
// commands; StopRazOdira empties the buffer), and code that would change one
// in place does not compile.
//
// The lines are held compactly, as the bytes of platform::Utf16ToWtf8 in
// blocks of 1000 lines, since a drawing written back whole makes millions of
// lines: the buffer takes about the size of the file it becomes, and
// SaveTempFile writes it out piece by piece.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/Platform.h"

class TJGdata;

class TCommandBuffer {
public:
    // Walks the lines by position; each step hands out a line by value.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::u16string;
        using difference_type = std::ptrdiff_t;
        using reference = const std::u16string;
        using pointer = void;

        const_iterator() = default;
        reference operator*() const { return (*buffer_)[index_]; }
        reference operator[](difference_type n) const { return (*buffer_)[index_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) {
            const const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) {
            const const_iterator was = *this;
            --*this;
            return was;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        friend class TCommandBuffer;
        const_iterator(const TCommandBuffer* buffer, std::size_t index) : buffer_(buffer), index_(index) {}
        const TCommandBuffer* buffer_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::u16string;
    using size_type = std::size_t;

    // The allocated length: 0 or a multiple of 1000, never less than t_MemN
    // while the library keeps the count.
    std::size_t size() const { return blocks_.size() * kBlockLines; }
    bool empty() const { return blocks_.empty(); }
    // Line i; empty text for a position past the lines held.
    const std::u16string operator[](std::size_t i) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    friend class TJGdata;

    static constexpr std::size_t kBlockLines = 1000;
    static constexpr std::size_t kMarkEvery = 128;
    // Ends every line held; no byte of the form of Utf16ToWtf8 is 0xFF.
    static constexpr char kEnd = '\xFF';

    struct TBlock {
        std::vector<char> bytes;  // its lines, each followed by kEnd
        std::uint32_t lines = 0;  // lines held; the rest of its 1000 are empty
        std::array<std::uint32_t, (kBlockLines + kMarkEvery - 1) / kMarkEvery> marks{};  // where lines 0, 128, 256 ... begin
    };

    // Line i as held, empty past the lines held; valid until the next change.
    std::string_view Bytes(std::size_t i) const;
    // Makes the allocated length `length` (a multiple of 1000) at least.
    void Grow(std::size_t length);
    // Line i (below size()) becomes `bytes`, in the form of Utf16ToWtf8.
    void Set(std::size_t i, std::string_view bytes);
    // Every line and all storage go.
    void Release();

    // Lines 0 to count - 1 in order, as SaveTempFile writes them.
    class TLines final : public platform::LineSource {
    public:
        TLines(const TCommandBuffer& buffer, std::size_t count) : buffer_(buffer), count_(count) {}
        std::optional<std::string_view> Next() override;

    private:
        const TCommandBuffer& buffer_;
        std::size_t count_;
        std::size_t next_ = 0;  // the line Next hands out
        std::size_t at_ = 0;    // where it begins in its block
    };

    std::vector<TBlock> blocks_;
    std::vector<char> spare_;  // roomy storage in which the next block is filled
};
