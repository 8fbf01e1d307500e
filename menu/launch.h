// Starting the chosen program: the check that its file can be found from the
// item's working directory while the menu is still up, and the start in
// overlay mode after the shutdown. Owns the path and command-line buffers.
#pragma once

// 0 when the program file was found, -1 after the three-line message box.
// Leaves the current drive and directory at the entry's working directory.
int check_program(int in_group);
// 1 when the program name's extension is BAT, else 0.
int is_batch_file(char* name);
// 0, or -1 when the command's first word is 63 characters or longer.
int split_command_line(char* command, char* path, char** arguments);
// Starts the selected entry in place of the Menu program; returns only when
// the start did not take place.
void start_program();
