# files of util/launch
list(APPEND KORVEX_UTIL_SOURCES)
