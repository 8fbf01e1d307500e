# mibo-menu and mibo-phone: the menu and the phone book as text. They link
# the file formats and the platform's drive map and lock, nothing above.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
add_library(mibo_text_commands STATIC
  ${CMAKE_CURRENT_LIST_DIR}/command_kit.cpp ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_import.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_games.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_import.cpp ${CMAKE_CURRENT_LIST_DIR}/field_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_theme.cpp ${CMAKE_CURRENT_LIST_DIR}/ini_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_text.cpp ${CMAKE_CURRENT_LIST_DIR}/phone_text.cpp)
target_link_libraries(mibo_text_commands PUBLIC mibo_pictures mibo_formats mibo_platform PkgConfig::RSVG)
add_executable(mibo-menu ${CMAKE_CURRENT_LIST_DIR}/mibo_menu.cpp)
target_link_libraries(mibo-menu PRIVATE mibo_text_commands)
add_executable(mibo-phone ${CMAKE_CURRENT_LIST_DIR}/mibo_phone.cpp)
target_link_libraries(mibo-phone PRIVATE mibo_text_commands)
install(TARGETS mibo-menu mibo-phone RUNTIME DESTINATION bin)
