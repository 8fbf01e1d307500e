// The message-line texts of the Menu program: one table of Johab strings,
// addressed by index, shown by show_message and, as runs of consecutive
// entries, by ask_yes_no. Owns the PROMPTS table (constant).
#pragma once

constexpr int PROMPT_COUNT = 17;

// Indexes that the Menu program's own code names.
constexpr int PROMPT_RUN = 0;              // normal mode
constexpr int PROMPT_DELETE = 5;           // pending delete
constexpr int PROMPT_CHANGE = 6;           // pending change
constexpr int PROMPT_DELETE_ASK = 7;       // delete confirmation, two lines (7, 8)
constexpr int PROMPT_PHONE_CALL = 9;       // dialer
constexpr int PROMPT_PHONE_MODIFY = 10;    // dialer, modify
constexpr int PROMPT_MOVE = 11;            // pending move
constexpr int PROMPT_DRAG = 12;            // during a drag
constexpr int PROMPT_PHONE_REGISTER = 13;  // dialer, register
constexpr int PROMPT_ICON_EDITOR = 14;     // icon editor
constexpr int PROMPT_PICK_ICON = 15;       // registration form
constexpr int PROMPT_QUIT_ASK = 16;        // quit confirmation, one line

extern const char* const PROMPTS[PROMPT_COUNT];

// Entry k of the table on the message line.
void show_prompt(int k);
