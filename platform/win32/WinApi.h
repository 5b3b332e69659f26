// <windows.h> as the Win32 code of this project includes it (the lean set,
// no min and max macros), and our UTF-16 text handed to the wide APIs as it
// is: on Windows char16_t and wchar_t are the same code units, so no
// conversion is needed, only a cast. For platform/win32 and app/win32, the
// only rooms that talk to Windows.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text is handed to the wide APIs as it is");

// A text for a wide API that reads it up to its NUL.
inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// A buffer for a wide API to fill: the text's own units.
inline wchar_t* WideBuffer(std::u16string& buffer) { return reinterpret_cast<wchar_t*>(buffer.data()); }
inline wchar_t* WideBuffer(char16_t* buffer) { return reinterpret_cast<wchar_t*>(buffer); }

}  // namespace platform
