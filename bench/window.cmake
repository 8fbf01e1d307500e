# The window host's benchmarks (run by bench/window_bench.sh under Xvfb): the
# bare SDL2 program that is the yardstick for the first frame, and the
# launcher that times both side by side.
add_executable(window_bare_sdl ${CMAKE_CURRENT_LIST_DIR}/window_bare_sdl.cpp)
target_link_libraries(window_bare_sdl PRIVATE PkgConfig::SDL2)
add_executable(window_first_frame ${CMAKE_CURRENT_LIST_DIR}/window_first_frame.cpp)
