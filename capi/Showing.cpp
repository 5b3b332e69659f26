// The C interface to what shows the user something: the picture of a
// drawing, a line on the console, the reasons why elements were left out.
#include <string>

#include "capi/Boundary.h"
#include "exchange/RenderSvg.h"

using capi::FromUtf8;
using capi::Guarded;

// The casts from the library's numbers to TSkipReason rely on both sets of values matching, so the
// build fails if either one drifts.
static_assert(static_cast<int>(TSkipReason::Block) == RAZODIRA_SKIP_BLOCK &&
                  static_cast<int>(TSkipReason::DegenerateGeometry) == RAZODIRA_SKIP_DEGENERATE_GEOMETRY &&
                  static_cast<int>(TSkipReason::BlankText) == RAZODIRA_SKIP_BLANK_TEXT &&
                  static_cast<int>(TSkipReason::TextWithoutDirection) == RAZODIRA_SKIP_TEXT_WITHOUT_DIRECTION &&
                  static_cast<int>(TSkipReason::InvalidCode) == RAZODIRA_SKIP_INVALID_CODE &&
                  static_cast<int>(TSkipReason::NoRecord) == RAZODIRA_SKIP_NO_RECORD &&
                  static_cast<int>(TSkipReason::StoppedByEscape) == RAZODIRA_SKIP_STOPPED_BY_ESCAPE,
              "the reasons keep the library's numbers");
static_assert(static_cast<int>(TLanguage::Japanese) == RAZODIRA_JAPANESE &&
                  static_cast<int>(TLanguage::English) == RAZODIRA_ENGLISH,
              "the languages keep the library's numbers");

extern "C" {

// The text lives in a per-thread buffer, so the pointer stays valid only until the same thread
// calls this again; any language other than English gives Japanese.
RAZODIRA_API const char* razodira_skip_reason_text(int32_t reason, int32_t language) {
    return Guarded<const char*>(nullptr, [&] {
        thread_local std::string text;
        const TLanguage in = language == RAZODIRA_ENGLISH ? TLanguage::English : TLanguage::Japanese;
        text = platform::Utf16ToUtf8(SkipReasonText(static_cast<TSkipReason>(reason), in));
        return text.c_str();
    });
}

RAZODIRA_API const char* razodira_render_svg(const razodira_doc* before, const razodira_doc* after,
                                             const char* name_utf8, const char* after_name_utf8, int32_t width) {
    // A missing first document is reported before Guarded runs, with the argument error set and
    // nullptr returned.
    if (before == nullptr) {
        capi::SetError(RAZODIRA_ERR_ARGUMENT, "no document");
        return nullptr;
    }
    return Guarded<const char*>(nullptr, [&] {
        razodira::TRenderOptions options{FromUtf8(name_utf8), FromUtf8(after_name_utf8)};
        // A width of zero or less keeps the default width of TRenderOptions.
        if (width > 0) options.width = width;
        // The picture is stored in the first document's own text, so the returned pointer lasts
        // until that document's text is written again.
        std::string& text = const_cast<razodira_doc*>(before)->text;
        // A null second document renders the first one alone.
        text = razodira::RenderSvg(before->jg, after == nullptr ? nullptr : &after->jg, options);
        return text.c_str();
    });
}

RAZODIRA_API int razodira_notice(const char* text_utf8) {
    // RAZODIRA_ERR_MEMORY is the fallback handed to Guarded; otherwise the result is RAZODIRA_OK,
    // or RAZODIRA_ERR_WRITE with the error set when the line is not written.
    return Guarded(static_cast<int>(RAZODIRA_ERR_MEMORY), [&] {
        if (razodira::Notice(FromUtf8(text_utf8))) return static_cast<int>(RAZODIRA_OK);
        capi::SetError(RAZODIRA_ERR_WRITE, "the console line could not be written");
        return static_cast<int>(RAZODIRA_ERR_WRITE);
    });
}

}  // extern "C"
