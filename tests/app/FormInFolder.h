// What the tests of the form share: a form on the headless backend whose
// executable lies in a fresh folder, as the host starts it, and the lines of
// the files they write there.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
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

}  // namespace form_testing
