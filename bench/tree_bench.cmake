# The tree's record against the toolkit's own sibling search: filling and
# asking a parent with twice the children must take about twice the time.
add_executable(tree_bench ${CMAKE_CURRENT_LIST_DIR}/tree_bench.cpp)
target_link_libraries(tree_bench PRIVATE korvex_warnings)
target_link_libraries(tree_bench PRIVATE korvex_gui_util benchmark::benchmark)
