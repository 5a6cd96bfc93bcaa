# A generated level opened in the tree against reading its file, and its memory.
add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(level_bench PRIVATE korvex_warnings)
target_link_libraries(level_bench PRIVATE korvex_test_support benchmark::benchmark)
add_dependencies(level_bench gui_stdnode gui_stdilk)
