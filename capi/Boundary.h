// What every function of the C interface does at the boundary: finds the
// TJGdata behind a handle, turns UTF-8 into the library's UTF-16 and back,
// keeps the reason of the last failure, and stops every exception before it
// reaches a caller that cannot catch it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "razodira/razodira_c.h"
#include "exchange/RazOdira.h"

// The handle of a document: the exchange data and the text last handed out,
// which a caller reads until its next call.
struct razodira_doc {
    TJGdata jg;
    std::string text;
};

namespace capi {

// The failure of the last call on this thread.
void SetError(int code, std::string_view reason);
void ClearError();

// UTF-8 (or its form with lone surrogates) to the library's text; a
// malformed sequence becomes U+FFFD.
std::u16string FromUtf8(const char* utf8);
// The library's text as UTF-8, lone surrogates kept in their three-byte form,
// into the document's text buffer; the pointer is valid until the next text.
const char* HandOut(const razodira_doc& doc, std::u16string_view text);

// The seven attributes of an element as the interface passes them, and back.
inline TJwwEntAttr FromC(const razodira_attr& at) {
    return {at.IPNo, at.LGrp, at.Lay, at.Col, at.Ltp, at.Wid, at.Attr};
}
inline razodira_attr ToC(const TJwwEntAttr& at) {
    return {at.IPNo, at.LGrp, at.Lay, at.Col, at.Ltp, at.Wid, at.Attr};
}

// Inside a catch block: keeps the reason of the exception being handled and
// returns its status (the library throws only when memory runs out).
int CaughtFailure() noexcept;

// Runs `body` and returns what it returns; an exception gives `failed`.
template <typename Result, typename Body>
Result Guarded(Result failed, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        CaughtFailure();
        return failed;
    }
}

// A command on a document: RAZODIRA_OK, or why it could not run.
template <typename Body>
int Command(razodira_doc* doc, Body&& body) noexcept {
    if (doc == nullptr) {
        SetError(RAZODIRA_ERR_ARGUMENT, "no document");
        return RAZODIRA_ERR_ARGUMENT;
    }
    try {
        body(doc->jg);
        return RAZODIRA_OK;
    } catch (...) {
        return CaughtFailure();
    }
}

}  // namespace capi
