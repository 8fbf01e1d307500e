# The diskette: build/diskette/ holds the eight package files, written in the
# order the Installer copies them, the programs under their package names.
# Put together when every folder has been read, since the loader and the Menu
# program are made in folders read after this one.
function(mibo_assemble_diskette)
  set(diskette ${CMAKE_BINARY_DIR}/diskette)
  set(package ${CMAKE_BINARY_DIR}/package)
  set(loader ${CMAKE_BINARY_DIR}/loader/mibo.com)
  set(menu_program $<TARGET_FILE:mibomain>)
  set(program_targets setup mibomain)
  # Source and name on the diskette, one pair a row, in the Installer's order.
  set(pairs
      "$<TARGET_FILE:setup>|setup.exe"
      "${loader}|mibo.com"
      "${package}/mibo.def|mibo.def"
      "${package}/miboback.whf|miboback.whf"
      "${package}/miboicon.whf|miboicon.whf"
      "${menu_program}|mibomain.ovl"
      "${package}/mibooptn.dat|mibooptn.dat"
      "${package}/mibophon.dat|mibophon.dat")
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${diskette}
               COMMAND ${CMAKE_COMMAND} -E make_directory ${diskette})
  set(outputs)
  set(inputs)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${source} ${diskette}/${name})
    list(APPEND outputs ${diskette}/${name})
    list(APPEND inputs ${source})
  endforeach()
  add_custom_command(OUTPUT ${outputs} ${commands}
    DEPENDS ${program_targets} ${inputs}
    COMMENT "Assembling the diskette"
    VERBATIM)
  add_custom_target(diskette ALL DEPENDS ${outputs})
  add_dependencies(diskette ${program_targets} mibo_loader mibo_package_data)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mibo_assemble_diskette)
