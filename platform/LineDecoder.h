// The lines of a text file from its bytes as they arrive, in pieces of any
// size, by the rules of the whole-file reader: the byte-order mark decides
// the encoding (else the ANSI code page), lines end at CR LF, a lone LF or a
// lone CR, a line break at the very end adds no empty line, and a NUL ends
// the text (the exchange file's rule: SplitLines may keep it in its line). A piece may end anywhere: inside a UTF-8 sequence, between the
// two bytes of a UTF-16 unit or of a double-byte character, between CR and
// LF, before the mark is complete. What cannot be decided yet waits for the
// next piece, so the lines are those of the whole file decoded at once.
// Private to the platform layer (ReadTextLines), its tests and fuzz target.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/Platform.h"

namespace platform {

// Splits units given in pieces into lines. A line that lies whole in one
// piece is handed on as a view into it; only a line that runs on into the
// next piece is gathered.
class LineSplitter {
public:
    explicit LineSplitter(NulCharacter nul = NulCharacter::EndsText) : nulEnds_(nul == NulCharacter::EndsText) {}
    // Every line the units complete goes to the receiver. The units after
    // the last line end stay where they are until the next Feed or Finish,
    // unless Keep copies them first. False once a NUL has ended the text
    // (NulCharacter::EndsText); later units are then ignored.
    bool Feed(std::u16string_view units, LineReceiver& receiver);
    // Copies the units after the last line end, so that the storage of the
    // last Feed may be reused.
    void Keep();
    // The end of the text: its last line, unless it is empty.
    void Finish(LineReceiver& receiver);

private:
    void Emit(std::u16string_view tail, LineReceiver& receiver);

    std::u16string partial_;      // the start of a line that began in an earlier piece
    std::u16string_view tail_;    // the units after the last line end of the last Feed
    bool afterCR_ = false;        // the last unit was a CR: a LF next belongs to it
    bool ended_ = false;          // a NUL was read, or the text finished
    bool nulEnds_;                // a NUL ends the text; else it is a character of its line
};

class LineDecoder {
public:
    LineDecoder();
    ~LineDecoder();
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;

    // Room for the next piece's bytes, to be filled and then handed on by
    // Take: a file is read straight into it.
    std::span<char> Space(std::size_t bytes);
    // Decodes the `filled` bytes just put into Space and hands every line
    // they complete to the receiver. False when the ANSI conversion fails;
    // nothing is decoded after that.
    bool Take(std::size_t filled, LineReceiver& receiver);
    // Space and Take in one.
    bool Feed(std::string_view piece, LineReceiver& receiver);
    // No more bytes: what waited is decoded as the end of the text, and the
    // last line handed on.
    bool Finish(LineReceiver& receiver);

    // The encoding, once the first bytes have decided it.
    TextEncoding Encoding() const { return encoding_; }
    // A NUL has ended the text: later bytes need no decoding.
    bool Ended() const { return ended_; }

private:
    bool Decode(bool last, LineReceiver& receiver);
    bool ChooseEncoding(bool last);
    std::size_t DecodablePart(bool last) const;
    void Drop(std::size_t done);  // the first `done` held bytes are decoded

    std::vector<char> bytes_;       // bytes not decoded yet, then the new piece
    std::size_t held_ = 0;          // how many of bytes_ hold bytes
    std::size_t waiting_ = 0;       // how many of them waited from earlier pieces
    std::vector<char16_t> units_;   // the decoded units of one piece
    bool chosen_ = false;           // the first bytes have decided the encoding
    bool ansi_ = false;             // decoded by the ANSI code page's own conversion
    TextEncoding encoding_ = TextEncoding::Ansi;
    std::unique_ptr<AnsiDecoder> ansiDecoder_;
    LineSplitter splitter_;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace platform
