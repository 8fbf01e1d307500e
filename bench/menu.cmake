# The Menu program: the full redraw and the group window (bench_menu, Google
# Benchmark) and the start to the first menu screen (bench/menu_startup.sh).
mibo_bench(bench_menu ${CMAKE_CURRENT_SOURCE_DIR}/menu_bench.cpp mibo_menu_core)
target_compile_definitions(bench_menu PRIVATE MIBO_PACKAGE_DIR="${CMAKE_BINARY_DIR}/package")
add_dependencies(bench_menu mibo_package_data)
