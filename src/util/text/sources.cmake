# files of util/text
list(APPEND KORVEX_UTIL_SOURCES)
