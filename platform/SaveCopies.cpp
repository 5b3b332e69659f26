// The copies a save makes beside its target (T.~XXXXXXXX.tmp, .bak), what
// a start does with those an interrupted save left, and the copy of a
// damaged target kept aside (T.~XXXXXXXX.damaged): the system-free part, on
// the primitives of each system's backend (Backend.h).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Platform.h"

namespace platform {
namespace {

constexpr std::u16string_view kNewSuffix = u".tmp";
constexpr std::u16string_view kOldSuffix = u".bak";
// Longer than the others: a recovery, which looks only at names of their
// length, never takes nor removes a damaged file kept aside.
constexpr std::u16string_view kDamagedSuffix = u".damaged";
constexpr std::size_t kRandomDigits = 8;
// ".~" + the digits + the suffix.
constexpr std::size_t kTailLength = 2 + kRandomDigits + 4;

bool IsLowerHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

// Which copy of `target` the file `path` is by its name, exactly as
// SaveCopyName makes it; nothing for any other name. The listing has
// compared the part before the tail with the target's name already.
std::optional<SaveCopy> CopyNamed(std::u16string_view path, std::size_t targetLength) {
    if (path.size() != targetLength + kTailLength) return std::nullopt;
    const std::u16string_view tail = path.substr(targetLength);
    if (tail.substr(0, 2) != u".~") return std::nullopt;
    if (!std::all_of(tail.begin() + 2, tail.begin() + 2 + kRandomDigits, IsLowerHexDigit)) return std::nullopt;
    const std::u16string_view suffix = tail.substr(2 + kRandomDigits);
    if (suffix == kNewSuffix) return SaveCopy::New;
    if (suffix == kOldSuffix) return SaveCopy::Old;
    return std::nullopt;
}

// A leftover copy as a start weighs it.
struct TLeftover {
    std::u16string path;
    FileFacts facts;
    bool whole = false;
};

// The rule without a check of the caller's: the target and a kept old file
// are whole (moved, never written, by the save), a new file never is.
bool WholeByItsPart(const FileFacts& facts, std::optional<SaveCopy> copy) {
    if (!copy) return true;  // the target
    return *copy == SaveCopy::Old && facts.size > 0;
}

// The file can be read now (another program's brief hold waited out): its
// first byte comes; `why` says why not.
bool Readable(const std::u16string& path, ReadFailure& why) {
    ReadingFile file(path, why);
    char first = 0;
    std::size_t got = 0;
    return file.IsOpen() && file.Read(&first, 1, got, why);
}

// The digits of a damaged file's copy: its bytes' FNV-1a digest, so that
// the same bytes find the copy kept of them before.
std::uint32_t Digest(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::u16string SaveCopyName(const std::u16string& target, std::uint32_t random, SaveCopy copy) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string name = target + u".~";
    for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(random >> shift) & 0xF];
    name += copy == SaveCopy::New ? kNewSuffix : copy == SaveCopy::Old ? kOldSuffix : kDamagedSuffix;
    return name;
}

std::optional<std::u16string> KeepDamagedCopy(const std::u16string& path, WriteFailure* failure) {
    WriteFailure local;
    WriteFailure& why = failure ? *failure : local;
    why = WriteFailure{};
    ReadFailure readFailure;
    const std::optional<std::string> bytes = path.empty() ? std::nullopt : ReadFileBytes(path, readFailure);
    if (!bytes) {
        why.reason = path.empty() ? u"no file name" : readFailure.reason;
        why.cause = path.empty() ? FailureCause{FailureKind::NoFileName} : readFailure.cause;
        return std::nullopt;
    }
    std::uint32_t digits = Digest(*bytes);
    for (int tries = 0; tries < kSaveCopyNameTries; ++tries, ++digits) {
        const std::u16string copy = SaveCopyName(path, digits, SaveCopy::Damaged);
        ReadFailure taken;
        if (const std::optional<std::string> kept = ReadFileBytes(copy, taken)) {
            if (*kept == *bytes) return copy;
            continue;
        }
        // A name taken by other bytes, by a file that cannot be read or by
        // a folder is passed by.
        const bool free = taken.missing && taken.cause.kind != FailureKind::Folder &&
                          taken.cause.kind != FailureKind::NotRegularFile;
        if (!free) continue;
        if (!WriteBinaryFile(copy, std::span<const std::string>(&*bytes, 1), &why)) return std::nullopt;
        return copy;
    }
    why.reason = u"no free name for the copy";
    why.cause = {FailureKind::System};
    return std::nullopt;
}

SaveRecovery RecoverInterruptedSave(const std::u16string& path, const WholeFileCheck& isWhole) {
    SaveRecovery result;
    if (path.empty()) return result;
    std::vector<std::u16string> names = FilesNamedAfter(path);
    std::erase_if(names, [&](const std::u16string& name) { return !CopyNamed(name, path.size()); });
    if (names.empty()) return result;  // the usual start: one look at the folder

    const std::optional<FileFacts> target = FactsOf(path);
    if (ReadFailure unread; target && !Readable(path, unread)) {
        result.reason = unread.reason;
        result.cause = unread.cause;
        return result;  // nothing can be judged against it
    }
    const auto whole = [&](const std::u16string& file, const FileFacts& facts, std::optional<SaveCopy> copy) {
        return isWhole ? isWhole(file) : WholeByItsPart(facts, copy);
    };
    const bool targetWhole = target && whole(path, *target, std::nullopt);

    std::vector<TLeftover> leftovers;
    for (std::u16string& name : names) {
        const std::optional<FileFacts> facts = FactsOf(name);
        ReadFailure ignored;
        if (!facts || !Readable(name, ignored)) continue;  // gone meanwhile, or held: left alone
        const bool copyWhole = whole(name, *facts, CopyNamed(name, path.size()));
        leftovers.push_back({std::move(name), *facts, copyWhole});
    }

    // The newest whole copy; of two as new, the new file (the later save).
    const TLeftover* best = nullptr;
    for (const TLeftover& leftover : leftovers) {
        if (!leftover.whole) continue;
        const bool newer = !best || leftover.facts.writeTime > best->facts.writeTime ||
                           (leftover.facts.writeTime == best->facts.writeTime &&
                            CopyNamed(leftover.path, path.size()) == SaveCopy::New);
        if (newer) best = &leftover;
    }
    if (best && (!targetWhole || best->facts.writeTime > target->writeTime)) {
        result.source = best->path;
        result.recovered = MoveCopyOntoTarget(best->path, path, result.reason, result.cause);
        // Until the copy stands there, every other one may still be needed.
        if (!result.recovered) return result;
    }
    for (const TLeftover& leftover : leftovers) {
        if (leftover.path == result.source) continue;
        if (RemoveSaveCopy(leftover.path)) result.removed.push_back(leftover.path);
    }
    return result;
}

}  // namespace platform
