# Opening the chunk editor on lists of every size: its cost is by what it shows.
add_executable(chunkeditor_bench ${CMAKE_CURRENT_LIST_DIR}/chunkeditor_bench.cpp)
target_link_libraries(chunkeditor_bench PRIVATE korvex_warnings)
target_link_libraries(chunkeditor_bench PRIVATE korvex_test_support benchmark::benchmark)
add_dependencies(chunkeditor_bench gui_stdilk)
