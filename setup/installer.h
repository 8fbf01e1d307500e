// The Installer's parts as its files share them: the texts of its screen, the
// screen with its message area and status line (installer_screen.cpp), the
// copy of one package file and the retry wait (installer_copy.cpp), the flow
// with the package file table and its fatal ends (installer_flow.cpp). The
// state lives in those files; this header owns none.
#pragma once
#include <cstdint>

#include "hangul/johab_text.h"

// The installation directory's buffer: a directory of up to 50 characters and
// the 16 bytes the loader record adds to it in place, or an argument of up to
// 65 characters.
constexpr int INSTALL_DIRECTORY_BYTES = 66;
constexpr int INSTALL_ARGUMENT_MAX = INSTALL_DIRECTORY_BYTES - 1;
// Lines of the message area.
constexpr int MESSAGE_LINES = 11;
// Files are copied through one buffer of this many bytes.
constexpr int COPY_PIECE_BYTES = 50000;
// The status line's text buffer.
constexpr int STATUS_TEXT_BYTES = 82;
// Message texts are padded with blanks to this many bytes.
constexpr int MESSAGE_TEXT_BYTES = 48;

// The three title lines, 42 bytes each.
inline constexpr const char* TITLE_NAME = "           '미 보' 설치 프로그램          "_johab;
inline constexpr const char* TITLE_VERSION = "               Version 1.5                "_johab;
inline constexpr const char* TITLE_NOTICE = "  자유 소프트웨어 (GNU GPL 버전 2 이상)   "_johab;
// The status line: the hint, and the question for a missing source file.
inline constexpr const char* TEXT_HINT = " F10 - 디스크 건너뛰기   ESC - 설치프로그램 중단 "_johab;
inline constexpr const char* TEXT_MISSING_SOURCE = " 화일이 없습니다. (%s) 계속하시겠습니까?  (y/n) "_johab;
// The message area.
inline constexpr const char* TEXT_MAKING_DIRECTORY = "하드디스크에 디렉트리를 만들고 있습니다."_johab;
inline constexpr const char* TEXT_COPY_HEADER = "설치하는 중 입니다."_johab;
inline constexpr const char* TEXT_DOTTED_LINE = "..............................................."_johab;
inline constexpr const char* TEXT_COPY_FAILURE = "이 디스켓이 아닙니다. 다른 것을 넣어주십시오."_johab;
inline constexpr const char* TEXT_DONE = "설치가 모두 끝났습니다."_johab;
// Under the done line when an earlier installation's own files were kept.
inline constexpr const char* TEXT_USER_FILES_KEPT = "쓰시던 메뉴와 전화번호부 등은 그대로 두었습니다."_johab;
inline constexpr const char* TEXT_AUTOEXEC_WHY = "'미보'를 시스템 부팅과 동시 실행시키려면"_johab;
inline constexpr const char* TEXT_AUTOEXEC_CHANGE = "'AUTOEXEC.BAT'에 약간의 수정이 필요합니다."_johab;
inline constexpr const char* TEXT_AUTOEXEC_QUESTION = "'미보'를 'AUTOEXEC.BAT'에 추가 할까요? (y/n) "_johab;

// ---- the screen (installer_screen.cpp) ----
// Sets the layout origins from the screen's size and draws the patterned
// background, the panel, the title lines and the hint, and clears the
// message area. Called once graphics and fonts have started.
void draw_installer_screen();
// Clears the message area; the next line goes to its top.
void clear_message_area();
// Draws text (padded to 48 bytes) at column 0, 1 or 2 of the next message
// line. After the 11th line the area is cleared at once and the next line
// goes to the top of the area (line 0, 16 pixels above line 1).
void print_message(int column, const char* text);
// The line the next message goes to, 0 to 11.
int message_line_counter();
// Formats into the 82-byte status buffer, clears the status line and draws it.
void show_status(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- copying (installer_copy.cpp) ----
// Copies source to target in pieces of 50000 bytes and gives the copy the
// source's date and time stamp. 0 when copied, or when the source is missing
// and the user chose to go on without it; -1 when a file cannot be opened or
// the copy came out short (a short read, a full disk). Ends the program when
// the user declines to go on without a missing source.
int copy_package_file(const char* source, const char* target);
// Throws away keys typed ahead, then waits for Enter (13) or F10 (0x144) and
// returns it; Esc ends the installation. Other keys are ignored.
uint16_t wait_retry_key();

// ---- the flow (installer_flow.cpp) ----
// The whole installation with the program's arguments; the exit status.
int run_installer(int argc, char** argv);
// Leaves graphics for the text screen and ends with status 1 after message.
[[noreturn]] void end_installation(const char* message);
