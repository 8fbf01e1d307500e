// DOSBox as the runner of DOS programs and batch files, chosen by the bare
// word dosbox as the DOS runner (dos_start.h). DOSBox is started in place of
// the caller so that inside it every drive of the drive map but
// Z: (DOSBox's own) is mounted under its letter, A: and B: as floppy drives,
// the current drive and directory are the caller's, the program runs with
// its command tail and DOSBox ends when it ends. No global state.
#pragma once
#include <string>
#include <vector>

#include "launch/dosbox_view.h"

// The Debian package that brings DOSBox, named when it is missing.
constexpr const char* DOSBOX_PACKAGE = "dosbox";

// true when program (a DOS name from the current directory; one without an
// extension also as NAME.COM, NAME.EXE) is a file the host cannot start
// itself, so the DOSBox runner starts it.
bool dosbox_takes(const char* program);

// How DOSBox is started for one program.
struct DosboxStart {
  std::string dosbox;                  // the DOSBox program file
  std::vector<std::string> arguments;  // its arguments, without the generated settings
  std::string autoexec;                // the lines DOSBox runs after the user's [autoexec]
  DosboxView view;                     // the view and the discs made before the start, if any
};

// Works out the start of program (as dosbox_takes finds it; a batch file is
// run with CALL, so DOSBox still ends after it) from the current drive and
// directory with the command tail (the options as the user registered them).
// true, or false with *problem set to what stands in the way: DOSBox not
// installed, a drive that cannot be mounted, a name DOSBox would see that is
// not 8.3, a CD drive's letter that is the game's own drive, a tail
// DOSBox's shell would take apart, a settings file that cannot be read.
bool dosbox_plan(const char* program, const char* tail, bool batch, DosboxStart* start, std::string* problem);

// dosbox_plan's verdict for the check made while the menu is still up: 0, or
// -1 after a line on standard error saying why (naming the package to
// install when DOSBox is missing).
int dosbox_check(const char* program, const char* tail, bool batch);

// Starts program in DOSBox in place of the caller. Returns only when the
// start failed (-1), after a line on standard error.
int dosbox_exec(const char* program, const char* tail, bool batch);
