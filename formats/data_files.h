// The files of a menu folder that the programs replace whole, by name: what a
// replacement cut short may have left beside them is theirs to remove. No state.
#pragma once
#include <string>
#include <vector>

#include "formats/icon_records.h"
#include "formats/menu_records.h"
#include "formats/phone_records.h"

// The previous mibo.def an import keeps.
constexpr const char* MENU_BACKUP_NAME = "mibo.bak";

inline std::vector<std::string> folder_data_files() {
  return {MENU_FILE_NAME, OPTIONS_FILE_NAME, ICON_LIBRARY_NAME, PHONE_BOOK_FILE_NAME, MENU_BACKUP_NAME};
}
