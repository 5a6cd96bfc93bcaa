# files of util/file
list(APPEND KORVEX_UTIL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/util_fileio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_filesystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_wildcard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_fileenum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_cachedfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_destfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_filestate.cpp)
