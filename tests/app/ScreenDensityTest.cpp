// The window at other screen densities: the one scaling rule (TDpi), the
// form's geometry kept in pixels at 96 DPI whatever the density it shows at,
// and shown again on the monitor it closed on, fitted onto its work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/controls/Dpi.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using controls::TBounds;
using controls::TDpi;
using form_testing::FormInFolder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

std::vector<int> Numbers(const TBounds& b) { return {b.left, b.top, b.width, b.height}; }

// The first five lines of the preset file written at OK.
std::string SavedGeometry(const FormInFolder& f) {
    const std::string saved = ReadBytes(f.Preset());
    std::string lines = saved.substr(3);  // after the mark
    std::size_t end = 0;
    for (int i = 0; i < 5; ++i) end = lines.find("\r\n", end) + 2;
    return lines.substr(0, end);
}

std::string GeometryLines(const std::vector<int>& numbers) {
    std::string lines;
    for (int n : numbers) lines += std::to_string(n) + "\r\n";
    return lines;
}

}  // namespace

TEST(Dpi, ScalesAndUnscalesAsTheSystemMulDivRounds) {
    struct Case {
        std::int32_t value, dpi, scaled;
    };
    const Case scaleCases[] = {
        {85, 144, 128},  {35, 144, 53},   {41, 144, 62},  {13, 144, 20},   {3, 144, 5},    {1, 144, 2},
        {30, 144, 45},   {0, 144, 0},     {-3, 144, -5},  {-1, 144, -2},   {-85, 144, -128}, {13, 120, 16},
        {26, 120, 33},   {85, 192, 170},  {85, 72, 64},   {7, 96, 7},      {-7, 96, -7},
        // Beyond 32 bits the system answers -1; the nearest value that fits is kept.
        {kMax, 144, kMax}, {kMin, 144, kMin}, {kMax, 96, kMax}, {kMin, 96, kMin},
    };
    for (const Case& c : scaleCases) {
        EXPECT_EQ(TDpi{c.dpi}.Scale(c.value), c.scaled) << c.value << " at " << c.dpi;
    }
    const Case unscaleCases[] = {
        {128, 144, 85}, {53, 144, 35}, {5, 144, 3}, {-5, 144, -3}, {127, 144, 85}, {2, 144, 1}, {1, 144, 1},
        {kMax, 144, 1431655765}, {kMin, 72, kMin},
    };
    for (const Case& c : unscaleCases) {
        EXPECT_EQ(TDpi{c.dpi}.Unscale(c.value), c.scaled) << c.value << " at " << c.dpi;
    }
    // No answer from the system: the design's density.
    EXPECT_EQ(TDpi{0}, TDpi{96});
    EXPECT_EQ(TDpi{-144}.Scale(85), 85);
}

TEST(Dpi, UnscaleGivesBackWhatWasScaledAtEveryDensityFromTheDesignUp) {
    for (const std::int32_t dpi : {96, 97, 120, 143, 144, 168, 192, 240, 288, 480}) {
        const TDpi density{dpi};
        int wrong = 0;
        for (std::int32_t v = -3000; v <= 3000 && wrong < 5; ++v) {
            if (density.Unscale(density.Scale(v)) != v) {
                ADD_FAILURE() << v << " at " << dpi << " comes back as " << density.Unscale(density.Scale(v));
                ++wrong;
            }
        }
        for (const std::int32_t v : {-100000, 100000, 1000000, kMax / 5, kMin / 5}) {
            EXPECT_EQ(density.Unscale(density.Scale(v)), v) << v << " at " << dpi;
        }
    }
}

TEST(FormAtDensity, KeptGeometryShowsScaledAndOkKeepsItAsItWas) {
    struct Case {
        const char* what;
        int dpi;
        bool placeScaled;
        std::vector<int> kept;    // preset lines 1 to 5: left, top, width, height, panel width
        std::int32_t areaWidth;   // what the page area gives the panel and the rest, window pixels
        std::vector<int> shown;   // the window's rectangle as applied
        std::int32_t panel;       // Panel4's width in window pixels
        std::vector<int> saved;   // what OK records, lines 1 to 5 (the window was not moved)
    };
    const Case cases[] = {
        {"144 DPI: every size one and a half times", 144, true, {60, 40, 480, 320, 240}, 700, {90, 60, 720, 480},
         360, {60, 40, 480, 320, 240}},
        {"144 DPI where the system never stretched: the place as it was kept", 144, false,
         {60, 40, 480, 320, 240}, 700, {60, 40, 720, 480}, 360, {60, 40, 480, 320, 240}},
        {"192 DPI: twice, moved left to fit the screen", 192, true, {60, 40, 480, 320, 240}, 940,
         {64, 80, 960, 640}, 480, {60, 40, 480, 320, 240}},
        {"120 DPI: rounded to the nearest, moved onto the screen, kept as it was", 120, true,
         {-7, 13, 481, 321, 101}, 590, {0, 16, 601, 401}, 126, {-7, 13, 481, 321, 101}},
        {"144 DPI: the panel keeps the scaled limits (bar 5, rest 45)", 144, true, {50, 50, 480, 320, 5000}, 700,
         {75, 75, 720, 480}, 700 - 5 - 45, {50, 50, 480, 320, 433}},
        {"144 DPI: a panel of 30 design pixels collapses", 144, true, {50, 50, 480, 320, 30}, 700,
         {75, 75, 720, 480}, 0, {50, 50, 480, 320, 0}},
        {"144 DPI: 31 design pixels do not", 144, true, {50, 50, 480, 320, 31}, 700, {75, 75, 720, 480}, 47,
         {50, 50, 480, 320, 31}},
        {"144 DPI: off the screen, centred at its scaled size", 144, true, {-100000, -100000, 480, 320, 240}, 700,
         {152, 144, 720, 480}, 360, {-100000, -100000, 480, 320, 240}},
        {"144 DPI: larger than the screen, shrunk to it", 144, true, {0, 0, 1000, 1000, 240}, 700,
         {0, 0, 1024, 768}, 360, {0, 0, 1000, 1000, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        f.host.scale = {TDpi{c.dpi}, c.placeScaled};
        f.form.Splitter1.SetAreaWidth(c.areaWidth);
        WriteBytes(f.Preset(), GeometryLines(c.kept) + "\r\n1\r\n");
        f.form.FormShow();
        EXPECT_EQ(Numbers(f.host.FormBounds()), c.shown);
        EXPECT_EQ(f.form.Panel4.Width(), c.panel);
        // The preset fields keep what was read.
        EXPECT_EQ((std::vector<int>{f.form.Fmx, f.form.Fmy, f.form.Fmw, f.form.Fmh, f.form.P4w}), c.kept);

        f.form.Button1.Click();
        EXPECT_EQ(SavedGeometry(f), GeometryLines(c.saved));
    }
}

TEST(FormAtDensity, ColumnsKeepTheirDesignWidthsAtTheWindowsDensity) {
    struct Case {
        int dpi;
        int grid1Client, grid2Client;
        int grid1Col0, grid2Col0, grid1Col1, grid2Col1;
    };
    const Case cases[] = {
        {96, 300, 400, 24, 36, 300 - 24 - 8, 400 - 36 - 8},
        {144, 300, 400, 36, 54, 300 - 36 - 12, 400 - 54 - 12},
        {144, 100, 0, 36, 54, 150, 150},
        {192, 600, 800, 48, 72, 600 - 48 - 16, 800 - 72 - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        FormInFolder f;
        f.host.scale.dpi = TDpi{c.dpi};
        f.form.FormShow();
        f.form.StringGrid1.SetClientWidth(c.grid1Client);
        f.form.StringGrid2.SetClientWidth(c.grid2Client);
        f.form.FormResize();
        EXPECT_EQ(f.form.StringGrid1.ColWidth(0), c.grid1Col0);
        EXPECT_EQ(f.form.StringGrid2.ColWidth(0), c.grid2Col0);
        EXPECT_EQ(f.form.StringGrid1.ColWidth(1), c.grid1Col1);
        EXPECT_EQ(f.form.StringGrid2.ColWidth(1), c.grid2Col1);
    }
}

// The system moves the window to a screen of another density; the backend
// gives it the suggested rectangle and lays it out at the new density.
TEST(FormAtDensity, AMoveToAnotherDensityKeepsThePanelInDesignPixels) {
    struct Case {
        const char* what;
        int from, to;
        std::int32_t kept;        // P4w
        std::int32_t areaWidth;   // the page area at the new density
        std::int32_t panel;       // Panel4 after the move
    };
    const Case cases[] = {
        {"96 to 144", 96, 144, 240, 700, 360},
        {"144 to 96", 144, 96, 240, 470, 240},
        {"96 to 192, limited by the narrower page area", 96, 192, 240, 400, 400 - 6 - 60},
        {"a collapsed panel stays collapsed", 96, 144, 0, 700, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        f.host.scale.dpi = TDpi{c.from};
        WriteBytes(f.Preset(), GeometryLines({50, 50, 480, 320, c.kept}) + "\r\n1\r\n");
        f.form.Splitter1.SetAreaWidth(2000);
        f.form.FormShow();
        const TDpi from{c.from}, to{c.to};
        f.host.scale.dpi = to;
        f.host.SetFormBounds({to.Scale(50), to.Scale(50), to.Scale(480), to.Scale(320)});
        f.form.Splitter1.SetAreaWidth(c.areaWidth);
        f.form.StringGrid1.SetClientWidth(to.Scale(200));
        f.form.FormDpiChanged(from);
        EXPECT_EQ(f.form.Panel4.Width(), c.panel);
        EXPECT_EQ(f.form.Splitter1.MinSize(), to.Scale(30));
        EXPECT_EQ(f.form.StringGrid1.ColWidth(0), to.Scale(24));
        EXPECT_EQ(f.form.StringGrid1.ColWidth(1), to.Scale(200) - to.Scale(24) - to.Scale(8));

        f.form.Button1.Click();
        EXPECT_EQ(SavedGeometry(f), GeometryLines({50, 50, 480, 320, to.Unscale(c.panel)}));
    }
}

namespace {

// Three monitors as the system places them, in screen pixels: the primary
// with a task bar at its bottom, one right of it, one left of it and higher.
const std::vector<TBounds> kThreeWorkAreas{{0, 0, 1920, 1040}, {1920, 0, 2560, 1400}, {-1600, -300, 1600, 900}};

// The preset file a form in one folder saved, given to a form in another:
// the next start of the program.
void StartAgainFrom(const FormInFolder& before, FormInFolder& after) {
    WriteBytes(after.Preset(), ReadBytes(before.Preset()));
}

}  // namespace

// The system gives each monitor its own density and a window the density of
// the monitor it is on; the program's window is made on the primary monitor
// at its density. Closed on any monitor at any combination of densities,
// the window opens again where it was, as large as it was.
TEST(FormOnMonitors, AWindowClosedOnAMonitorOpensThereAgainAtEveryCombinationOfDensities) {
    const int densities[] = {96, 120, 144, 192};
    for (const int primary : densities) {
        for (const int other : densities) {
            // The third monitor takes a density that varies with the other two.
            const std::vector<TDpi> dpis{TDpi{primary}, TDpi{other}, TDpi{densities[(primary / 24 + other / 24) % 4]}};
            for (std::size_t m = 0; m < kThreeWorkAreas.size(); ++m) {
                SCOPED_TRACE(std::to_string(primary) + " DPI primary, " + std::to_string(other) +
                             " DPI beside it, closed on monitor " + std::to_string(m));
                const auto startOnThePrimary = [&](FormInFolder& f) {
                    f.host.workAreas = kThreeWorkAreas;
                    f.host.monitorDpis = dpis;
                    f.host.scale = {TDpi{primary}, true};
                };
                FormInFolder first;
                startOnThePrimary(first);
                first.form.FormShow();
                // The user drags the window onto monitor m and gives it a size.
                const TDpi d = dpis[m];
                const TBounds& area = kThreeWorkAreas[m];
                const TBounds moved{d.Scale(d.Unscale(area.left + 100)), d.Scale(d.Unscale(area.top + 60)),
                                    d.Scale(500), d.Scale(400)};
                first.host.SetFormBounds(moved);
                first.form.FormDpiChanged(TDpi{primary});
                first.form.Button1.Click();
                // The density of the place follows the pages only where the monitors differ in it.
                const std::string saved = ReadBytes(first.Preset());
                const bool differ = dpis[1] != dpis[0] || dpis[2] != dpis[0];
                EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), differ ? 5468 : 5467);

                FormInFolder second;
                startOnThePrimary(second);
                StartAgainFrom(first, second);
                second.form.FormShow();
                EXPECT_EQ(Numbers(second.host.FormBounds()), Numbers(moved));
                EXPECT_EQ(second.host.scale.dpi, d);
                // Not moved this time: the file stays as it was.
                second.form.Button1.Click();
                EXPECT_EQ(ReadBytes(second.Preset()), ReadBytes(first.Preset()));
            }
        }
    }
}

// x = 3900 on a 96-DPI monitor right of a 150 % primary (2880 pixels wide):
// kept with its density, it opens there again. A file of an older version
// has no density beside the place: the window's converts it, as before (at
// 144 DPI that is 5850, on no monitor: centred on the primary).
TEST(FormOnMonitors, ThePlaceIsConvertedBackByTheDensityItWasKeptBy) {
    struct Case {
        const char* what;
        std::string densityLine;  // preset line 5468
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"kept at 96 DPI", "96", {3900, 200, 480, 320}},
        {"an older version's file", "", {1080, 600, 720, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        f.host.workAreas = {{0, 0, 2880, 1680}, {2880, 0, 1920, 1040}};
        f.host.monitorDpis = {TDpi{144}, TDpi{96}};
        f.host.scale = {TDpi{144}, true};
        std::string text = "\xEF\xBB\xBF" + GeometryLines({3900, 200, 480, 320, 240}) + "\r\n1\r\n";
        for (int line = 8; line <= 5467; ++line) text += "\r\n";
        if (!c.densityLine.empty()) text += c.densityLine + "\r\n";
        WriteBytes(f.Preset(), text);
        f.form.FormShow();
        EXPECT_EQ(Numbers(f.host.FormBounds()), c.shown);
    }
}

// 1200 x 900 kept, shown at 192 DPI on a 1280 x 1024 screen: the window
// is moved and shrunk onto the screen's work area, and the size kept stays
// unless the user moves or resizes the window.
TEST(FormOnMonitors, AWindowLargerThanTheScreenIsShownFittedAndKeepsItsSize) {
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized by the user" : "not moved");
        FormInFolder f;
        f.host.workAreas = {{0, 0, 1280, 984}};
        f.host.scale = {TDpi{192}, true};
        WriteBytes(f.Preset(), GeometryLines({40, 30, 1200, 900, 240}) + "\r\n1\r\n");
        f.form.FormShow();
        EXPECT_EQ(Numbers(f.host.FormBounds()), (std::vector<int>{0, 0, 1280, 984}));
        if (resized) f.host.SetFormBounds({100, 50, 1000, 800});
        f.form.Button1.Click();
        EXPECT_EQ(SavedGeometry(f), resized ? GeometryLines({50, 25, 500, 400, 240})
                                            : GeometryLines({40, 30, 1200, 900, 240}));
    }
}
