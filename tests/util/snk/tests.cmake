list(APPEND KORVEX_UTIL_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/util_snkchunk_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snktext_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snklayout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkbinary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkwork_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkextract_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkaccess_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkhistory_test.cpp)
