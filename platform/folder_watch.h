// A watch on the folder of one DOS file: the window host's wait for input
// wakes when a file there is written or moved in, so a loop that looks for a
// file another program leaves sleeps until it comes, not on a clock.
// Owns the watch (one a program).
#pragma once

// Watches the folder that holds dos_name (the file need not exist). true when
// the host will wake for it: the window host under X; false under the script
// host (virtual time, whose loops look on its clock) or when the folder
// cannot be watched, and the caller looks on a clock as before.
bool folder_watch_start(const char* dos_name);
// true when something changed in the folder since the last call (or since the
// start); takes the news, so the host sleeps again afterwards.
bool folder_watch_take();
// The descriptor the window host polls beside the X server's, -1 without a
// watch.
int folder_watch_fd();
