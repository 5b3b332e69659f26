// What the tests of the form share: a form on the headless backend whose
// executable lies in a fresh folder, as the host starts it, the lines of the
// files they write there, and the ANSI code page a test sets for itself.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

namespace form_testing {

// Closing the window runs the form's FormClose, as the real window does.
struct FormInFolder {
    testing_support::TempDir dir;
    controls::THeadlessHost host;
    TForm1 form{host, dir.File("t506.exe")};

    FormInFolder() {
        host.onClose = [this] { form.FormClose(); };
    }
    std::filesystem::path Exchange() const { return dir.path() / "JWC_TEMP.TXT"; }
    std::filesystem::path Preset() const { return dir.path() / "t506.dat"; }
};

// Lines as a file holds them, CR LF after each.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// A whole preset file as t506 writes it (UTF-8 after the mark, all 5467
// lines) whose first lines are these, the others empty: a shorter file is
// one cut short, which the start tells of.
inline std::string WholePreset(std::initializer_list<std::string> first) {
    std::string out = "\xEF\xBB\xBF" + Lines(first);
    for (std::size_t line = first.size(); line < 5467; ++line) out += "\r\n";
    return out;
}

// The ANSI code page set for a scope, the system's again after it, however
// the test leaves it (a failed ASSERT too), so that no later test meets it.
class ScopedCodePage {
public:
    explicit ScopedCodePage(int codePage) : ok_(platform::SetAnsiCodePage(codePage)) {}
    ~ScopedCodePage() { platform::SetAnsiCodePage(0); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace form_testing
