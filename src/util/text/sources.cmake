# files of util/text
list(APPEND KORVEX_UTIL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_textstreampos.cpp)
