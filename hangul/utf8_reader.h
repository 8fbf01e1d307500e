// UTF-8 read a character at a time, for the texts that come from outside
// (the desktop's clipboard, the text commands' files). No state.
#pragma once
#include <cstddef>
#include <string_view>

// The next UTF-8 character of text at *at: its code point, and *at moved past
// it. -1 for a broken sequence (then *at moves past one byte).
long next_code_point(std::string_view text, size_t* at);
