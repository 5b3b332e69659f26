// The razodira inspector as one function: the command line's arguments in
// (after the program's name), the exit status out. Output goes to `out`,
// messages to `err`. razodira's main and the whole-program fuzz target both
// run it.
//
//   razodira [--acp N] stats FILE   encoding, element counts, current layer, names
//   razodira [--acp N] dump FILE    the exchange data as one JSON object
//   razodira [--acp N] rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N]
//            [--wid N] [--mcol N] [--mbs N] [--scol N] IN OUT
//                                    every element of IN written back as commands into OUT
//   razodira [--acp N] render FILE -o OUT.svg [--after FILE2] [--width PIXELS] [--png]
//                                    a picture of FILE (and of FILE2 drawn over it) in SVG
//
// What it changes of the process while it runs (the ANSI code page, the
// Escape key) it gives back before it returns.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace inspector {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;     // a file could not be read or written
constexpr int kUsageError = 2;  // the command line is wrong; nothing was read or written

int Run(std::span<const std::u16string> args, std::ostream& out, std::ostream& err);

}  // namespace inspector
