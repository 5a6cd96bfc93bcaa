# files of util/snk
list(APPEND KORVEX_UTIL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/util_snkchunk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snktext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snklayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkbinary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkextract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_snkhistory.cpp)
