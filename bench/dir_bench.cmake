# The directory node in the real editor, with the demo's kinds.
add_executable(dir_bench ${CMAKE_CURRENT_LIST_DIR}/dir_bench.cpp)
target_link_libraries(dir_bench PRIVATE korvex_warnings)
target_link_libraries(dir_bench PRIVATE korvex_editor_lib benchmark::benchmark)
target_compile_definitions(dir_bench PRIVATE KORVEX_BENCH_DEMO="${CMAKE_SOURCE_DIR}/examples/demo"
                                             KORVEX_BENCH_SOURCE="${CMAKE_SOURCE_DIR}")
add_dependencies(dir_bench gui_stdnode gui_stdilk)
