// Reading a file of the host that comes from outside (a text to import, a
// picture, a data file as the commands read it) without being stopped by
// what may lie there instead: a FIFO, a device, a folder or a file of
// gigabytes. Owns no state.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Opens path for reading when it is a regular file of at most max_bytes
// bytes. It is opened without blocking, so that a FIFO answers at once, and
// looked at through the open descriptor. nullptr with errno: EISDIR for a
// folder, EINVAL for anything else that is no regular file, EFBIG for a file
// over max_bytes, else open's own.
FILE* host_open_regular(const std::string& path, long max_bytes);
// The whole content of such a file. 0, or -1 with errno as above (EIO for a
// failed read).
int host_read_file(const std::string& path, std::vector<uint8_t>* bytes, long max_bytes);
int host_read_text(const std::string& path, std::string* text, long max_bytes);
