# files of util/file
list(APPEND KORVEX_UTIL_SOURCES)
