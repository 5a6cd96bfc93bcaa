list(APPEND KORVEX_UTIL_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/util_fileio_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_filesystem_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_wildcard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_fileenum_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_cachedfile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_destfile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_filestate_test.cpp)
