# The house rule of the source tree, checked: each floor includes only the
# floors below it (shell, lists, players, words, game, toolkit, platform,
# from the top), by their names (never a path through ../), nothing above
# platform/ includes SDL or CUPS or a header of the system's files and
# streams (every byte of a file comes through the platform), and nothing
# above platform/ ends the program itself (the platform's exit and fatal
# path do that). The build holds the first rule as well: an include of a
# floor above does not compile.
#   cmake -DSOURCE=<source dir> -P check_floors.cmake
set(floors shell lists players words game toolkit platform)
set(failures "")
foreach(floor IN LISTS floors)
  list(FIND floors ${floor} rank)
  file(GLOB_RECURSE sources ${SOURCE}/${floor}/*.cpp ${SOURCE}/${floor}/*.h)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE} ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
      string(REGEX MATCH "^[a-z]+/" top "${included}")
      string(REGEX REPLACE "/$" "" top "${top}")
      list(FIND floors "${top}" other)
      if(other GREATER -1 AND other LESS rank)
        list(APPEND failures "${name} includes ${included}: ${top}/ stands above ${floor}/")
      endif()
      if(included MATCHES "(^|/)\\.\\.?/")
        list(APPEND failures "${name} includes ${included}: a path of its own instead of the floor's name")
      endif()
      if(NOT floor STREQUAL "platform" AND included MATCHES "^(SDL|cups/)")
        list(APPEND failures "${name} includes ${included}: only platform/ talks to SDL and CUPS")
      endif()
      if(NOT floor STREQUAL "platform" AND line MATCHES "<"
         AND included MATCHES "^(fcntl\\.h|unistd\\.h|dirent\\.h|sys/.*|fstream|filesystem|cstdio|stdio\\.h)$")
        list(APPEND failures "${name} includes <${included}>: only platform/ opens, reads and writes files")
      endif()
    endforeach()
    if(NOT floor STREQUAL "platform")
      file(STRINGS ${source} exits REGEX "(^|[^_a-zA-Z])(std::)?(exit|_Exit|abort)[ \t]*\\(")
      foreach(line IN LISTS exits)
        list(APPEND failures "${name} ends the program itself: ${line}")
      endforeach()
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The floors do not hold:\n  ${text}")
endif()
message(STATUS "Every floor includes only the floors below it")
