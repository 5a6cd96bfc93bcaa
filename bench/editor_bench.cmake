# Idle moments and expand all in the real editor, with the demo's kinds.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
target_link_libraries(editor_bench PRIVATE korvex_warnings)
target_link_libraries(editor_bench PRIVATE korvex_editor_lib benchmark::benchmark)
target_compile_definitions(editor_bench PRIVATE KORVEX_BENCH_DEMO="${CMAKE_SOURCE_DIR}/examples/demo"
                                             KORVEX_BENCH_SOURCE="${CMAKE_SOURCE_DIR}")
add_dependencies(editor_bench gui_stdnode gui_stdilk)
