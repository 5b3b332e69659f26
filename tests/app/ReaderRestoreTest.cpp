// The run at OK restores the drawing's current layer group and layer as the
// exchange file gave them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The lines written after the last layer-name line.
std::vector<std::string> LinesAfterLastLayerName(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    std::vector<std::string> after;
    for (const std::string& line : lines) {
        if (line.rfind("lyn", 0) == 0)
            after.clear();
        else
            after.push_back(line);
    }
    return after;
}

struct RestoreCase {
    const char* name;
    std::string exchange;              // the file the host wrote
    std::vector<std::string> restore;  // lines after the last "lyn"
};

TEST(ReaderRestore, OkRestoresTheCurrentLayerGroupAndLayerOfTheFile) {
    const RestoreCase cases[] = {
        {"group 2 layer 15", "lg2\r\nlyF\r\nlg4 1\r\nly3 1\r\n0 0 1 1\r\n", {"lg2", "lyF"}},
        {"group 15 layer 15", "lgF\r\nlyf\r\nlg1\r\nly1\r\n", {}},
        {"group 15 layer 3", "lgF 2\r\nly3\r\n", {"ly3"}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        form_testing::FormInFolder f;
        WriteBytes(f.Exchange(), c.exchange);
        f.form.FormShow();
        f.form.Button1Click();
        ASSERT_TRUE(f.host.closed);
        EXPECT_EQ(LinesAfterLastLayerName(ReadBytes(f.Exchange())), c.restore);
    }
}

}  // namespace
