// Starting another program and waiting for it: for tools that hand work on
// to a program of the system (the inspector's PNG from its SVG). Private to
// the project's programs; the library does not start programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs the program `name`, found as the system finds a command (PATH), with
// the arguments, and waits for it to end. Its exit status; nothing when it
// could not be started (not there, not runnable) or did not end by itself.
// On Windows the command line is wide and quoted as the C runtime splits it.
std::optional<int> RunProgram(const std::u16string& name, const std::vector<std::u16string>& args);

}  // namespace platform
