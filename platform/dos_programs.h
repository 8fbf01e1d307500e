// Programs among copied files. DOS knows a program by its name, the host by
// its execute permission, which a file created through the DOS layer does not
// get; a copy of a program keeps it with this call. No global state.
#pragma once
#include <cstdio>

// When from is a program to the host (executable by its owner), lets each of
// owner, group and others that may read to execute it as well; otherwise
// nothing changes. 0, or -1 when the permission cannot be read or set.
int dos_keep_program_permission(FILE* from, FILE* to);
