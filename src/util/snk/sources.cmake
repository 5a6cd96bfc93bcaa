# files of util/snk
list(APPEND KORVEX_UTIL_SOURCES)
