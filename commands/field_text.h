// A text field of a record (Johab, NUL-terminated in a fixed number of bytes)
// as a value of the exported text and back: UTF-8, with \x{HH} for a byte
// that has no character of ours, and the bytes after the NUL as hex, so that
// a field comes back byte for byte. No global state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The field's text up to its NUL (or its end) as a value.
std::string field_value(const char* field, size_t size);
// The bytes after the field's NUL as hex ("41 00 7f"), the zeros at the end
// left out; "" when they are all zero or there is no NUL.
std::string field_rest(const char* field, size_t size);

// Fills field (size bytes, max_text of them text) from a value and a rest.
// false with *problem ("over 12 bytes", "'😀' (U+1F600) has no Johab code").
bool fill_field(const std::string& value, const std::string& rest, size_t max_text, char* field, size_t size,
                std::string* problem);

// The same from Johab bytes as they stand (a text from the command line).
bool fill_johab_field(const std::string& johab, const std::string& rest, size_t max_text, char* field, size_t size,
                      std::string* problem);

// A value's Johab bytes, the \x{HH} escapes undone. false with *problem.
bool value_to_johab(const std::string& value, std::string* johab, std::string* problem);
// Johab bytes as a value.
std::string johab_to_value(const std::string& johab);

// "" when text (Johab, or UTF-8) holds no control byte (C0 or DEL), else the
// problem: a title, a folder, a program or a name holds none, at every door,
// as the form lets none be typed.
std::string control_byte_problem(const std::string& text);
// "" when number holds only what a dial string may hold (digits, letters,
// * # , + - ( ) . and blanks), else the problem: the number is sent to the modem
// within its command line.
std::string dial_string_problem(const std::string& number);

std::string hex_bytes(const uint8_t* bytes, size_t size);
// "41 00 7f" (blanks optional between pairs) into bytes; false for anything else.
bool parse_hex(const std::string& text, std::vector<uint8_t>* bytes);
// A whole decimal number in [low, high]; false otherwise.
bool parse_number(const std::string& text, long low, long high, long* number);
