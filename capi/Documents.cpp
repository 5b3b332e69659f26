// The C interface: errors, documents, loading and saving, and the tables
// (capi/Fields.h) read and set by row and field.
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "capi/Boundary.h"
#include "capi/Fields.h"

#ifndef RAZODIRA_VERSION
#error "RAZODIRA_VERSION is the project's version, given by the build"
#endif

namespace capi {
namespace {

struct TLastError {
    int code = RAZODIRA_OK;
    std::string reason;
    // Filled only by a failed razodira_save, and emptied by every SetError, so it describes the
    // most recent failure alone.
    std::string strandedCopy;
};

TLastError& LastError() {
    // Each thread keeps its own error, so one thread's failure never overwrites another's. The
    // pointers that razodira_last_error and razodira_last_stranded_copy hand out stay valid until
    // the next SetError on the same thread.
    thread_local TLastError last;
    return last;
}

// The reason of a failed file operation, as a message names it.
std::string Reason(const std::u16string& reason) { return platform::Utf16ToUtf8(reason); }

}  // namespace

// Every failure path goes through here. Later copies of the reason are independent of the caller's
// string_view.
void SetError(int code, std::string_view reason) {
    TLastError& last = LastError();
    last.code = code;
    last.reason.assign(reason);
    // Clearing here means a caller that wants a stranded copy must set it after SetError, as
    // razodira_save does.
    last.strandedCopy.clear();
}

void ClearError() { SetError(RAZODIRA_OK, ""); }

// Must only be called from inside a catch handler: the bare throw rethrows the exception in flight
// so it can be sorted by type. With no exception in flight, the rethrow calls std::terminate. Out
// of memory gives RAZODIRA_ERR_MEMORY; anything else gives RAZODIRA_ERR_INTERNAL, with what() as
// the reason when it is a std::exception.
int CaughtFailure() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        SetError(RAZODIRA_ERR_MEMORY, "out of memory");
        return RAZODIRA_ERR_MEMORY;
    } catch (const std::exception& e) {
        SetError(RAZODIRA_ERR_INTERNAL, e.what());
    } catch (...) {
        SetError(RAZODIRA_ERR_INTERNAL, "an unexpected failure");
    }
    return RAZODIRA_ERR_INTERNAL;
}

// A null pointer gives an empty string rather than an error, so callers must reject null
// themselves when it matters.
std::u16string FromUtf8(const char* utf8) {
    std::u16string text;
    if (utf8 != nullptr) platform::Wtf8ToUtf16(utf8, text);
    return text;
}

// Converts into the document's one shared buffer. Each text read on a document therefore
// overwrites what the previous read returned. A caller must copy a string before asking for
// another from the same document.
const char* HandOut(const razodira_doc& doc, std::u16string_view text) {
    std::string& out = const_cast<razodira_doc&>(doc).text;
    out.clear();
    platform::Utf16ToWtf8(text, out);
    return out.c_str();
}

}  // namespace capi

using namespace capi;

namespace {

// A field of a table and the row asked for, when both are there.
struct TCell {
    const TField* field = nullptr;
    std::size_t row = 0;
};

// Checks are ordered so that f is non-null before t->rows runs; a valid field implies a valid
// table. The reason names the first failure, in this order: document, field, row. A default TCell
// with a null field means the error is already recorded.
TCell CellOf(const razodira_doc* doc, std::int32_t table, std::int32_t field, std::int32_t row) {
    const TTable* t = TableOf(table);
    const TField* f = FieldOf(table, field);
    // Negative rows are rejected before the cast, so -1 never wraps to a huge size_t.
    if (doc == nullptr || f == nullptr || row < 0 || static_cast<std::size_t>(row) >= t->rows(doc->jg)) {
        SetError(RAZODIRA_ERR_ARGUMENT, doc == nullptr ? "no document" : f == nullptr ? "no such field" : "no such row");
        return {};
    }
    return {f, static_cast<std::size_t>(row)};
}

// The storage of a cell's value of the type asked for; nullptr, with the
// reason kept, when the value is not stored so.
template <typename T>
T* Stored(const razodira_doc* doc, const TCell& cell, bool forWriting) {
    // CellOf has already recorded why the cell is empty.
    if (cell.field == nullptr) return nullptr;
    const std::int32_t type = cell.field->type;
    // Any T other than text, double or bool is treated as int32, so Stored<std::int32_t> matches
    // only RAZODIRA_INT32 fields.
    const bool fits = std::is_same_v<T, std::u16string> ? type == RAZODIRA_TEXT
                      : std::is_same_v<T, double>       ? type == RAZODIRA_DOUBLE
                      : std::is_same_v<T, bool>         ? type == RAZODIRA_BOOL
                                                        : type == RAZODIRA_INT32;
    // Fields with no `at` have no storage to point into (values computed by readInt or readText).
    // They are rejected here, so they can never be written.
    if (!fits || (forWriting && !cell.field->writable) || cell.field->at == nullptr) {
        SetError(RAZODIRA_ERR_ARGUMENT, !fits ? "the field holds another type" : "the field is read-only");
        return nullptr;
    }
    // `at` returns nullptr when the row lies outside the record storage itself, not just outside
    // the counted rows CellOf checked.
    void* at = cell.field->at(const_cast<razodira_doc*>(doc)->jg, cell.row);
    if (at == nullptr) SetError(RAZODIRA_ERR_ARGUMENT, "no such row");
    return static_cast<T*>(at);
}

// The entry at a position in file order when it names an element.
const TJwwEntNo* EntryAt(const razodira_doc* doc, std::int32_t position) {
    // A null document gives an empty span, so the position test fails; doc->jg is only
    // dereferenced once the position is in range.
    const std::span<const TJwwEntNo> entries = doc == nullptr ? std::span<const TJwwEntNo>() : doc->jg.Entries();
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size() ||
        !doc->jg.EntryHoldsRecord(entries[static_cast<std::size_t>(position)])) {
        SetError(RAZODIRA_ERR_ARGUMENT, doc == nullptr ? "no document" : "no element at that position");
        return nullptr;
    }
    return &entries[static_cast<std::size_t>(position)];
}

// A whole file's path from the caller's UTF-8.
bool PathGiven(const char* path_utf8) {
    // Both a null pointer and an empty string count as no path.
    if (path_utf8 != nullptr && *path_utf8 != '\0') return true;
    SetError(RAZODIRA_ERR_ARGUMENT, "no file name");
    return false;
}

}  // namespace

extern "C" {

RAZODIRA_API const char* razodira_last_error(void) { return LastError().reason.c_str(); }

RAZODIRA_API int razodira_last_error_code(void) { return LastError().code; }

RAZODIRA_API const char* razodira_last_stranded_copy(void) { return LastError().strandedCopy.c_str(); }

RAZODIRA_API const char* razodira_version(void) { return RAZODIRA_VERSION; }

RAZODIRA_API razodira_doc* razodira_new(void) {
    // The returned document belongs to the caller and is released with razodira_free.
    return Guarded<razodira_doc*>(nullptr, [] { return new razodira_doc; });
}

RAZODIRA_API razodira_doc* razodira_load(const char* path_utf8) {
    if (!PathGiven(path_utf8)) return nullptr;
    return Guarded<razodira_doc*>(nullptr, [&]() -> razodira_doc* {
        // Held by unique_ptr so every failure path below frees it; release hands ownership to the
        // caller only on success.
        auto doc = std::make_unique<razodira_doc>();
        platform::ReadFailure failure;
        if (!doc->jg.OpenTempFile(FromUtf8(path_utf8), &failure)) {
            // A missing file is reported apart from other read failures. When the platform gives
            // no reason, a fixed English one takes its place.
            SetError(failure.missing ? RAZODIRA_ERR_MISSING : RAZODIRA_ERR_READ,
                     failure.reason.empty() ? std::string(failure.missing ? "No such file" : "cannot be read")
                                            : Reason(failure.reason));
            return nullptr;
        }
        // Success clears any earlier error, so razodira_last_error_code reads RAZODIRA_OK
        // afterwards.
        ClearError();
        return doc.release();
    });
}

// Deleting nullptr does nothing, so freeing a null document is allowed.
RAZODIRA_API void razodira_free(razodira_doc* doc) { delete doc; }

RAZODIRA_API int razodira_data_init(razodira_doc* doc) {
    return Command(doc, [](TJGdata& jg) { jg.DataInit(); });
}

RAZODIRA_API int razodira_save(razodira_doc* doc, const char* path_utf8) {
    if (!PathGiven(path_utf8)) return RAZODIRA_ERR_ARGUMENT;
    const int status = Command(doc, [&](TJGdata& jg) {
        platform::WriteFailure failure;
        if (jg.SaveTempFile(FromUtf8(path_utf8), &failure)) {
            ClearError();
            return;
        }
        SetError(failure.readOnly ? RAZODIRA_ERR_READ_ONLY : RAZODIRA_ERR_WRITE,
                 failure.reason.empty() ? std::string("cannot be written") : Reason(failure.reason));
        // Set after SetError, which would otherwise empty it.
        LastError().strandedCopy = Reason(failure.strandedCopy);
    });
    // Command's status only says whether the lambda ran. The save's own outcome is in the last
    // error: RAZODIRA_OK after ClearError, or the read-only or write code.
    return status == RAZODIRA_OK ? LastError().code : status;
}

RAZODIRA_API int32_t razodira_ansi_code_page(void) { return platform::AnsiCodePage(); }

RAZODIRA_API int razodira_set_ansi_code_page(int32_t code_page) {
    return Guarded(static_cast<int>(RAZODIRA_ERR_MEMORY), [&] {
        if (platform::SetAnsiCodePage(code_page)) return static_cast<int>(RAZODIRA_OK);
        // The rejected code page is part of the message, e.g. "...in code page 1252".
        SetError(RAZODIRA_ERR_ARGUMENT, "the system cannot convert in code page " + std::to_string(code_page));
        return static_cast<int>(RAZODIRA_ERR_ARGUMENT);
    });
}

// --- The fixed core --------------------------------------------------------------------------

RAZODIRA_API int32_t razodira_text_count(const razodira_doc* doc) {
    // A null document yields 0 here, where razodira_rows would return -1 and record an error.
    return doc == nullptr ? 0 : razodira_rows(doc, RAZODIRA_TEXTS);
}

RAZODIRA_API const char* razodira_text_string(const razodira_doc* doc, int32_t i) {
    // Looked up once on the first call. The index follows wherever Describe places "st" among the
    // text fields.
    static const std::int32_t st = razodira_field(RAZODIRA_TEXTS, "st");
    return razodira_get_text(doc, RAZODIRA_TEXTS, st, i);
}

RAZODIRA_API int razodira_text_set_string(razodira_doc* doc, int32_t i, const char* utf8) {
    static const std::int32_t st = razodira_field(RAZODIRA_TEXTS, "st");
    return razodira_set_text(doc, RAZODIRA_TEXTS, st, i, utf8);
}

RAZODIRA_API int32_t razodira_write_elements(razodira_doc* doc) {
    if (doc == nullptr) {
        SetError(RAZODIRA_ERR_ARGUMENT, "no document");
        return -1;
    }
    // S_Init runs before S_EntAllp on every call. The result is the size of EntSkipped, the same
    // rows the RAZODIRA_SKIPPED table lists.
    return Guarded<int32_t>(-1, [&] {
        doc->jg.S_Init();
        doc->jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        return static_cast<int32_t>(doc->jg.EntSkipped.size());
    });
}

// --- Tables and fields ---------------------------------------------------------------------------

RAZODIRA_API int32_t razodira_rows(const razodira_doc* doc, int32_t table) {
    const TTable* t = TableOf(table);
    if (doc == nullptr || t == nullptr) {
        SetError(RAZODIRA_ERR_ARGUMENT, doc == nullptr ? "no document" : "no such table");
        return -1;
    }
    // Row counts come from the table's rows function, e.g. 1 for the drawing and the smallest
    // vector size for layer tables.
    return static_cast<int32_t>(t->rows(doc->jg));
}

// An exact, case-sensitive match against the full dotted name, e.g. "txt.st" in the dimension
// table. A miss returns -1 without recording an error.
RAZODIRA_API int32_t razodira_field(int32_t table, const char* name) {
    const TTable* t = TableOf(table);
    if (t == nullptr || name == nullptr) return -1;
    for (std::size_t i = 0; i < t->fields.size(); ++i)
        if (t->fields[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

RAZODIRA_API int32_t razodira_field_count(int32_t table) {
    const TTable* t = TableOf(table);
    return t == nullptr ? 0 : static_cast<int32_t>(t->fields.size());
}

RAZODIRA_API const char* razodira_field_name(int32_t table, int32_t field) {
    const TField* f = FieldOf(table, field);
    return f == nullptr ? nullptr : f->name.c_str();
}

RAZODIRA_API int32_t razodira_field_type(int32_t table, int32_t field) {
    const TField* f = FieldOf(table, field);
    // 0 stands for no such field; a valid field always carries one of the RAZODIRA type codes.
    return f == nullptr ? 0 : f->type;
}

RAZODIRA_API int razodira_field_writable(int32_t table, int32_t field) {
    const TField* f = FieldOf(table, field);
    return f != nullptr && f->writable ? 1 : 0;
}

RAZODIRA_API int razodira_get_int(const razodira_doc* doc, int32_t table, int32_t field, int32_t row, int32_t* out) {
    const TCell cell = CellOf(doc, table, field, row);
    if (cell.field == nullptr || out == nullptr) return RAZODIRA_ERR_ARGUMENT;
    // Computed fields such as FileEncoding or a skip reason are answered first, since they have no
    // storage for Stored to find.
    if (cell.field->readInt != nullptr) {
        *out = cell.field->readInt(doc->jg, cell.row);
        return RAZODIRA_OK;
    }
    // Bool fields read as 0 or 1. Every other field goes to the int32 path, where a double or text
    // field fails with "the field holds another type".
    if (cell.field->type == RAZODIRA_BOOL) {
        const bool* value = Stored<bool>(doc, cell, false);
        if (value == nullptr) return RAZODIRA_ERR_ARGUMENT;
        *out = *value ? 1 : 0;
        return RAZODIRA_OK;
    }
    const std::int32_t* value = Stored<std::int32_t>(doc, cell, false);
    if (value == nullptr) return RAZODIRA_ERR_ARGUMENT;
    *out = *value;
    return RAZODIRA_OK;
}

RAZODIRA_API int razodira_get_double(const razodira_doc* doc, int32_t table, int32_t field, int32_t row,
                                     double* out) {
    // CellOf's result goes straight in; Stored returns nullptr for an empty cell without adding a
    // second error.
    const double* value = Stored<double>(doc, CellOf(doc, table, field, row), false);
    if (value == nullptr || out == nullptr) return RAZODIRA_ERR_ARGUMENT;
    *out = *value;
    return RAZODIRA_OK;
}

RAZODIRA_API int razodira_set_int(razodira_doc* doc, int32_t table, int32_t field, int32_t row, int32_t value) {
    const TCell cell = CellOf(doc, table, field, row);
    // Bool fields accept any integer: 5 and -1 both store true, and only 0 stores false.
    if (cell.field != nullptr && cell.field->type == RAZODIRA_BOOL) {
        bool* stored = Stored<bool>(doc, cell, true);
        if (stored == nullptr) return RAZODIRA_ERR_ARGUMENT;
        *stored = value != 0;
        return RAZODIRA_OK;
    }
    std::int32_t* stored = Stored<std::int32_t>(doc, cell, true);
    if (stored == nullptr) return RAZODIRA_ERR_ARGUMENT;
    *stored = value;
    return RAZODIRA_OK;
}

RAZODIRA_API int razodira_set_double(razodira_doc* doc, int32_t table, int32_t field, int32_t row, double value) {
    double* stored = Stored<double>(doc, CellOf(doc, table, field, row), true);
    if (stored == nullptr) return RAZODIRA_ERR_ARGUMENT;
    *stored = value;
    return RAZODIRA_OK;
}

RAZODIRA_API const char* razodira_get_text(const razodira_doc* doc, int32_t table, int32_t field, int32_t row) {
    const TCell cell = CellOf(doc, table, field, row);
    if (cell.field == nullptr) return nullptr;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        // Computed text (command lines) is converted from the returned copy; stored text is
        // converted in place. Both land in the document's shared buffer.
        if (cell.field->readText != nullptr) return HandOut(*doc, cell.field->readText(doc->jg, cell.row));
        const std::u16string* text = Stored<std::u16string>(doc, cell, false);
        return text == nullptr ? nullptr : HandOut(*doc, *text);
    });
}

RAZODIRA_API int razodira_set_text(razodira_doc* doc, int32_t table, int32_t field, int32_t row, const char* utf8) {
    // The field is checked before the text pointer, so an unknown or read-only field reports that
    // reason. A null text then replaces it with "no text".
    std::u16string* stored = Stored<std::u16string>(doc, CellOf(doc, table, field, row), true);
    if (stored == nullptr || utf8 == nullptr) {
        if (utf8 == nullptr) SetError(RAZODIRA_ERR_ARGUMENT, "no text");
        return RAZODIRA_ERR_ARGUMENT;
    }
    return Guarded(static_cast<int>(RAZODIRA_ERR_MEMORY), [&] {
        *stored = FromUtf8(utf8);
        return static_cast<int>(RAZODIRA_OK);
    });
}

// The position counts entries in file order across all element kinds, not rows of one table.
RAZODIRA_API int razodira_attr_of(const razodira_doc* doc, int32_t position, razodira_attr* out) {
    const TJwwEntNo* entry = EntryAt(doc, position);
    if (entry == nullptr || out == nullptr) return RAZODIRA_ERR_ARGUMENT;
    *out = ToC(doc->jg.AttrOf(*entry));
    return RAZODIRA_OK;
}

RAZODIRA_API int razodira_set_attr_of(razodira_doc* doc, int32_t position, const razodira_attr* at) {
    const TJwwEntNo* entry = EntryAt(doc, position);
    if (entry == nullptr || at == nullptr) return RAZODIRA_ERR_ARGUMENT;
    doc->jg.AttrOf(*entry) = FromC(*at);
    return RAZODIRA_OK;
}

RAZODIRA_API void* razodira_column(razodira_doc* doc, int32_t table, int32_t field, ptrdiff_t* stride) {
    // Asks for row 0, so an empty table fails here with "no such row". Only numeric fields with
    // storage qualify: int32 and double.
    const TCell cell = CellOf(doc, table, field, 0);
    if (cell.field == nullptr || stride == nullptr || cell.field->at == nullptr ||
        (cell.field->type != RAZODIRA_INT32 && cell.field->type != RAZODIRA_DOUBLE)) {
        if (cell.field != nullptr) SetError(RAZODIRA_ERR_ARGUMENT, "no column of numbers");
        return nullptr;
    }
    *stride = cell.field->stride;
    return cell.field->at(doc->jg, 0);
}

}  // extern "C"
