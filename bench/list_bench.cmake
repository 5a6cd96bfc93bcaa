add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/list_bench.cpp)
target_link_libraries(list_bench PRIVATE korvex_warnings)
target_link_libraries(list_bench PRIVATE korvex_test_support benchmark::benchmark)
add_dependencies(list_bench gui_stdnode gui_stdilk)
