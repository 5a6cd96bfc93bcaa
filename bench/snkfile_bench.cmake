# The chunk-file node's load and save against the chunk reader and writer alone.
add_executable(snkfile_bench ${CMAKE_CURRENT_LIST_DIR}/snkfile_bench.cpp)
target_link_libraries(snkfile_bench PRIVATE korvex_warnings)
target_link_libraries(snkfile_bench PRIVATE korvex_test_support benchmark::benchmark)
add_dependencies(snkfile_bench gui_stdnode)
