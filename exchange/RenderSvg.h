// A picture of an exchange file as the host would draw it, in SVG: every
// element at its place in the host's colours, y upward, a viewBox that holds
// every element, and a legend (the file's name, the elements counted by
// kind). Given the file as a transform wrote it (`after`), the picture tells
// apart what the transform kept, removed and added.
//
//   TJGdata before, after;
//   before.OpenTempFile(u"JWC_TEMP.TXT.orig");
//   after.OpenTempFile(u"JWC_TEMP.TXT");
//   std::ofstream svg("diff.svg", std::ios::binary);
//   razodira::RenderSvg(svg, before, &after, {u"JWC_TEMP.TXT.orig", u"JWC_TEMP.TXT"});
#pragma once

#include <iosfwd>
#include <string>

class TJGdata;

namespace razodira {

struct TRenderOptions {
    std::u16string name;       // the file drawn, named in the legend (left out when empty)
    std::u16string afterName;  // the file as the transform wrote it, named in the legend
    int width = 1200;          // the picture's width in pixels; its height follows the drawing
};

// Writes the picture as UTF-8 SVG to `out`. With `after` (the same host's
// file as a transform wrote it back), each element is kept (in both, drawn
// faded in its own colour), removed (only before, red) or new (only after,
// blue; either in black or white where the background is of about its
// colour). Elements are the same when what the writer writes of them is: kind,
// layer group and layer, colour, line type, width, geometry to 15 digits,
// text and text kind. The after file is drawn with the before file's colour
// table and text kinds, since the host applies its own to what it reads back.
void RenderSvg(std::ostream& out, const TJGdata& before, const TJGdata* after = nullptr,
               const TRenderOptions& options = {});
// The same picture as one text.
std::string RenderSvg(const TJGdata& before, const TJGdata* after = nullptr, const TRenderOptions& options = {});

}  // namespace razodira
