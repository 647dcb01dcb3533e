// What the command line asks of the two program entries: rq62.exe (the host starts it
// through a launcher) and the headless driver. One function for both, so that the
// curve mode is asked for the same way wherever the flow runs.
#pragma once

#include <string>
#include <vector>

struct ProgramArgs {
    bool curves = false;  // crossings with circles and arcs too
    std::u16string dir;   // headless driver: the program folder; empty: its own
    bool usable = true;   // headless driver: false for a command line it does not take
};

enum class ProgramEntry { Dialog, Headless };

// `args` without the program's own name.
//  - Dialog (rq62.exe): exactly one argument "/curves", in any case, asks for the curve
//    mode. Any other command line keeps the default mode: the launcher of the default
//    command passes nothing, and a mistyped switch must not change what is drawn.
//  - Headless: [--curves] [DIR]; more arguments make the command line unusable.
ProgramArgs ParseProgramArgs(const std::vector<std::u16string>& args, ProgramEntry entry);
