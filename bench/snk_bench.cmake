# The chunk library's readers and writers against JSON parsers on the same tree.
add_executable(snk_bench ${CMAKE_CURRENT_LIST_DIR}/snk_bench.cpp)
target_link_libraries(snk_bench PRIVATE korvex_warnings)
target_link_libraries(snk_bench PRIVATE korvex_util benchmark::benchmark)
