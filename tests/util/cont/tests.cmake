list(APPEND KORVEX_UTIL_TESTS ${CMAKE_CURRENT_LIST_DIR}/util_array_test.cpp ${CMAKE_CURRENT_LIST_DIR}/util_bytes_test.cpp)
