// Whether a host program started from the menu needs a terminal, and the
// terminal it then runs in: a text program (an ELF program that needs no
// library of a graphical desktop, or a script) started from a menu that has
// no terminal of its own runs inside the terminal setting. No global state.
#pragma once
#include <string>
#include <vector>

// true when the ELF program at path draws on the desktop itself: it needs
// a library of X11, xcb, Wayland, GTK/GDK, Qt's GUI, SDL or OpenGL/EGL, or a
// library it needs does (one level down). false for a script, a program that
// is not ELF, a static program and every other ELF program.
bool host_program_is_graphical(const std::string& path);

// The words that start the host program file with words (its argv) where it
// is to run: inside the terminal (the terminal setting's words, then file
// and the arguments after argv[0]) when terminal_programs asks for one and
// standard input is no terminal; empty to start it as it is. on_window: the
// menu runs in a window (auto gives text programs a terminal only then).
std::vector<std::string> terminal_start_words(const std::string& file, const std::vector<std::string>& words,
                                              bool on_window);
