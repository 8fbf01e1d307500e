// A data file that could not be written (a full disk, an I/O error, a
// read-only file or folder): the user is told on the screen, standard error
// gets a line naming the file, its folder and the reason, and the run ends
// with EXIT_WRITE_FAILED instead of its normal status. Owns whether a write
// failed in this run.
#pragma once

// sysexits' EX_IOERR: the loader ends on it instead of starting the menu again.
constexpr int EXIT_WRITE_FAILED = 74;

// The box "디스크가 꽉 찼습니다..." (or "파일을 쓸 수 없습니다..." for another
// reason), closed by any key or button, and the line on standard error.
void report_write_failure(const char* file_name, int error);
// The same for a file of an edit whose journal is in place: the line says
// that the next start finishes the edit.
void report_unfinished_write(const char* file_name, int error);
// Only the line on standard error, for a write when the screen is gone.
void note_write_failure(const char* file_name, int error);
// For a write of mibo.def that returned -1: the report when it was a failed
// write (menu_file.write_error), nothing for a refusal with nothing changed.
void report_menu_file_failure();
// A data file that could not be opened or read, when the program goes on
// without it: a box naming the file and a line on standard error. Not a
// failed write: the end status stays.
void report_open_failure(const char* file_name, int error);
// Only the line on standard error: "cannot ACTION FILE in FOLDER: REASON",
// for a start-up that cannot go on.
void say_file_problem(const char* action, const char* file_name, int error);
// A write failed in this run.
bool write_failure_seen();
// The status the run ends with: normal_status, or EXIT_WRITE_FAILED after a failed write.
int exit_status_after_writes(int normal_status);
