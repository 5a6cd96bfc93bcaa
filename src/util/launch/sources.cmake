# files of util/launch
list(APPEND KORVEX_UTIL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_launch.cpp)
