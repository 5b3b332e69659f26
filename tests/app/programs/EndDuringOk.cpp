// t506's OK in a folder, ended as a crash or a kill ends it: right after the
// Nth file call of its saves (t506.dat, then the exchange file), counted
// through the platform layer's table of file calls, the process ends on the
// spot, with no cleanup of any kind. The crash test (EndedDuringOkTest.cpp)
// starts it for N = 1, 2, ... and starts t506 anew after each.
//
//   end_during_ok FOLDER N    the folder holds t506.dat and JWC_TEMP.TXT;
//                             N = 0: OK runs to its end
// Exit status 0 when OK ran to its end, kEnded when it was ended.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
#include "exchange/RazOdira.h"
#include "tests/app/programs/OkPages.h"
#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#else
#include <unistd.h>

#include "platform/posix/FileCalls.h"
#endif

namespace {

constexpr int kEnded = 86;

int endAfter = 0;  // the call after which the process ends; 0: none
int calls = 0;

[[noreturn]] void EndNow() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), kEnded);
#endif
    _exit(kEnded);
}

void Counted() {
    if (++calls == endAfter) EndNow();
}

// One call of the table, made as the system makes it and then counted.
template <int Slot, typename R, typename... A>
struct TCounted {
    static inline R (*real)(A...) = nullptr;
    static R Call(A... args) {
        const R result = real(args...);
        Counted();
        return result;
    }
};

template <int Slot, typename R, typename... A>
void Count(R (*&call)(A...)) {
    TCounted<Slot, R, A...>::real = call;
    call = &TCounted<Slot, R, A...>::Call;
}

// Every call by which a save changes what the folder holds.
void CountFileCalls() {
    platform::TFileCalls& table = platform::FileCalls();
#ifdef _WIN32
    Count<0>(table.createFile);
    Count<1>(table.writeFile);
    Count<2>(table.flushFile);
    Count<3>(table.replaceFile);
    Count<4>(table.moveFile);
    Count<5>(table.deleteFile);
#else
    Count<0>(table.open);
    Count<1>(table.pwrite);
    Count<2>(table.fsync);
    Count<3>(table.rename);
    Count<4>(table.unlink);
#endif
}

}  // namespace

int main() {
    const std::vector<std::u16string> args = razodira::Arguments();
    if (args.size() != 2) return 2;
    endAfter = std::atoi(razodira::ToUtf8(args[1]).c_str());

    controls::THeadlessHost host;
    TForm1 form(host, args[0] + u"/t506.exe");
    host.onClose = [&form] { form.FormClose(); };
    form.FormShow();
    for (int p = 1; p <= TForm1::kPageCount; ++p) form.LayTbl[static_cast<std::size_t>(p)] = ok_pages::Page(p, true);
    form.ShowPage(form.LayN);
    CountFileCalls();
    form.Button1.Click();
    return 0;
}
