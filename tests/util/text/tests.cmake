list(APPEND KORVEX_UTIL_TESTS ${CMAKE_CURRENT_LIST_DIR}/util_textstreampos_test.cpp)
