// The reason a program did not start after the menu had made way for it,
// handed to the menu the loader starts next, so that it shows the reason
// under its box: one line, the reason's word and the name it is about, in
// the file the loader names (platform/pc.h). No state.
#pragma once
#include <string>

#include "launch/dos_start.h"

// Tells the next menu that the start failed for problem, about name.
void tell_start_failure(StartProblem problem, const char* name);
// What the run before told: true with the reason and its name when it left a
// well-formed line (a known reason, a name of printable bytes); a missing,
// damaged or foreign file gives false. The file is gone afterwards.
bool take_start_failure(StartProblem* problem, std::string* name);
