# The window host's benchmarks (run by bench/window_bench.sh under Xvfb): the
# bare SDL2 program that is the floor, and the tool that times both from the
# pixels the X server shows.
add_executable(window_bare_sdl ${CMAKE_CURRENT_LIST_DIR}/window_bare_sdl.cpp)
target_link_libraries(window_bare_sdl PRIVATE PkgConfig::SDL2)
pkg_check_modules(XPIXELS IMPORTED_TARGET x11 xdamage xtst)
if(XPIXELS_FOUND)
  add_executable(window_pixels ${CMAKE_CURRENT_LIST_DIR}/window_pixels.cpp)
  target_link_libraries(window_pixels PRIVATE PkgConfig::XPIXELS)
endif()
