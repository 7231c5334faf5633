# The house rule of the source tree, checked. The floors, from the top:
# shell, lists, players, words, game, toolkit, platform.
#  - A floor includes its own headers and those of the floors below it, by
#    their names ("words/dictionary.h", never a path through ../ nor a name
#    without its floor); of platform/ the floors above see only
#    "platform/services.h", the one header of every device service.
#  - Above platform/ the only other headers are the standard ones on the
#    list below: text, containers, algorithms, integers and arithmetic.
#    Everything that reaches the host (files, streams, the clock, threads,
#    the environment, the host's error numbers, SDL, CUPS, the browser,
#    pictures) comes through the platform, so every other header is refused.
#  - Above platform/ nothing ends the program itself (the platform's exit
#    and fatal path do that) and nothing takes a file's name apart at its
#    path separators (the platform knows the host's names).
# The build holds the first rule as well: an include of a floor above does
# not compile.
#   cmake -DSOURCE=<source dir> -P check_floors.cmake
cmake_policy(SET CMP0007 NEW)
set(floors shell lists players words game toolkit platform)

# The standard headers a floor above platform/ may include. Not <cstdlib>
# (the environment, the host's commands, the end of the program), not
# <cerrno> (a failed file operation comes back as the platform's FileError),
# not <cctype> (the host's locale decides it; the game has its own UPCASE).
set(standard_headers
    algorithm array bit cmath cstddef cstdint climits cstring deque initializer_list iterator
    limits map numeric optional set span string string_view tuple type_traits unordered_map
    unordered_set utility vector)
list(JOIN standard_headers "> <" standard_text)
set(standard_text "<${standard_text}>")

set(failures "")
foreach(floor IN LISTS floors)
  list(FIND floors ${floor} rank)
  file(GLOB_RECURSE sources ${SOURCE}/${floor}/*.cpp ${SOURCE}/${floor}/*.h)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE} ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
        set(shown "<${included}>")
      else()
        set(shown "\"${included}\"")
      endif()
      string(REGEX MATCH "^[a-z]+/" top "${included}")
      string(REGEX REPLACE "/$" "" top "${top}")
      list(FIND floors "${top}" other)
      if(included MATCHES "(^|/)\\.\\.?/")
        list(APPEND failures "${name} includes ${shown}: a path of its own instead of the floor's name")
      elseif(other GREATER -1 AND other LESS rank)
        list(APPEND failures "${name} includes ${shown}: ${top}/ stands above ${floor}/")
      elseif(floor STREQUAL "platform")
        # The platform's own headers and the host's: anything it needs.
      elseif(shown MATCHES "^\"")
        if(other EQUAL -1)
          list(APPEND failures "${name} includes ${shown}: a floor's header is named with its floor")
        elseif(top STREQUAL "platform" AND NOT included STREQUAL "platform/services.h")
          list(APPEND failures
               "${name} includes ${shown}: above platform/ only \"platform/services.h\" is seen of the platform")
        endif()
      else()
        list(FIND standard_headers "${included}" allowed)
        if(allowed EQUAL -1)
          list(APPEND failures "${name} includes ${shown}: above platform/ only the floors' own headers and \
the standard ones ${standard_text} (the host is reached through platform/services.h)")
        endif()
      endif()
    endforeach()
    if(NOT floor STREQUAL "platform")
      file(STRINGS ${source} exits REGEX "(^|[^_a-zA-Z])(std::)?(exit|_Exit|abort)[ \t]*\\(")
      foreach(line IN LISTS exits)
        list(APPEND failures "${name} ends the program itself: ${line}")
      endforeach()
      # The separator looked for or compared with: find('/'), rfind("/"),
      # c == '/' ... Text that only shows a '/' ("12/34") is fine.
      set(separator "['\"]/['\"]")
      set(parse "([_a-z]*find[_a-z]*[ \t]*\\([ \t]*${separator}|[=!]=[ \t]*${separator}|${separator}[ \t]*[=!]=)")
      file(STRINGS ${source} parses REGEX "${parse}")
      foreach(line IN LISTS parses)
        string(REGEX MATCH "${parse}" found "${line}")
        list(APPEND failures "${name}: ${found}... takes a file's name apart at its '/', which only \
platform/ does")
      endforeach()
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The floors do not hold:\n  ${text}")
endif()
message(STATUS "Every floor includes only the floors below it and the standard headers it may")
