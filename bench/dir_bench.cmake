add_executable(dir_bench ${CMAKE_CURRENT_LIST_DIR}/dir_bench.cpp)
target_link_libraries(dir_bench PRIVATE korvex_warnings)
target_link_libraries(dir_bench PRIVATE korvex_test_support benchmark::benchmark)
add_dependencies(dir_bench gui_stdnode)
