# The floors check on a small tree of its own: one line added to one file
# at a time, the check must pass or fail as the rules say, a failure naming
# the file and what it included or did.
#   cmake -DCHECK=<check_floors.cmake> -DWORK=<scratch folder> -P check_floors_test.cmake
cmake_policy(SET CMP0007 NEW)
set(wrong "")

# The tree: every floor a file, each including what it may.
function(make_tree services)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/shell/main.cpp "#include <string>\n#include \"lists/pick.h\"\n#include \"platform/services.h\"\n")
  file(WRITE ${WORK}/lists/pick.h "#include <vector>\n#include \"players/roster.h\"\n")
  file(WRITE ${WORK}/lists/viewtext.cpp "#include \"lists/pick.h\"\n")
  file(WRITE ${WORK}/players/roster.h "#include <array>\n#include \"words/list.h\"\n")
  file(WRITE ${WORK}/players/roster.cpp "#include \"players/roster.h\"\nvoid f(std::string& s) { s += '/'; }\n")
  file(WRITE ${WORK}/words/list.h "#include <cstdint>\n#include \"game/state.h\"\n")
  file(WRITE ${WORK}/game/state.h "#include <string>\n#include \"toolkit/strip.h\"\n")
  file(WRITE ${WORK}/game/state.cpp "#include \"game/state.h\"\n\n#include <algorithm>\n#include <cstring>\n")
  file(WRITE ${WORK}/toolkit/strip.h "#include <cmath>\n#include \"platform/services.h\"\n")
  file(WRITE ${WORK}/platform/services.h "${services}")
  file(WRITE ${WORK}/platform/files.cpp "#include <unistd.h>\n#include \"platform/core.h\"\n")
  file(WRITE ${WORK}/platform/core.h "#include \"platform/services.h\"\n")
endfunction()

# One case: the tree with line added to file, and what the check must say:
# PASS, or a text its failure holds.
function(check_case file line expected)
  set(services "enum class FileError { None };\n")
  if(ARGC GREATER 3)
    set(services "${ARGV3}")
  endif()
  make_tree("${services}")
  file(APPEND ${WORK}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\n]+" " " out "${out}")
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      list(APPEND wrong "${file} with [${line}]: refused, should pass: ${out}")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(result EQUAL 0)
      list(APPEND wrong "${file} with [${line}]: passed, should fail with \"${expected}\"")
    elseif(at EQUAL -1)
      list(APPEND wrong "${file} with [${line}]: failed without \"${expected}\": ${out}")
    endif()
  endif()
  set(wrong "${wrong}" PARENT_SCOPE)
endfunction()

set(standard_rule "above platform/ only the floors' own headers and the standard ones")

# The tree as it is holds.
check_case(game/state.cpp "" PASS)
# What reaches the host, added above platform/, is refused by name.
foreach(header thread ctime png.h emscripten.h cerrno cstdlib fstream cstdio SDL.h cups/cups.h
        unistd.h sys/stat.h chrono)
  check_case(game/state.cpp "#include <${header}>"
             "game/state.cpp includes <${header}>: ${standard_rule}")
endforeach()
check_case(shell/main.cpp "#include <thread>" "shell/main.cpp includes <thread>: ${standard_rule}")
check_case(lists/pick.h "#include <ctime>" "lists/pick.h includes <ctime>: ${standard_rule}")
check_case(toolkit/strip.h "#include <emscripten.h>" "toolkit/strip.h includes <emscripten.h>: ${standard_rule}")
check_case(words/list.h "#include <png.h>" "words/list.h includes <png.h>: ${standard_rule}")
# The standard headers the game uses pass anywhere above platform/.
foreach(header algorithm array cmath cstddef cstdint cstring map set string string_view utility vector)
  check_case(players/roster.cpp "#include <${header}>" PASS)
endforeach()
# The platform includes what it needs.
check_case(platform/files.cpp "#include <thread>" PASS)
check_case(platform/files.cpp "#include <ctime>" PASS)
# The floors' own headers: one's own and lower floors', by the floor's name.
check_case(game/state.cpp "#include \"shell/main.h\"" "game/state.cpp includes \"shell/main.h\": shell/ stands above game/")
check_case(platform/files.cpp "#include \"toolkit/strip.h\"" "platform/files.cpp includes \"toolkit/strip.h\": toolkit/ stands above platform/")
check_case(game/state.cpp "#include \"../toolkit/strip.h\"" "game/state.cpp includes \"../toolkit/strip.h\": a path of its own")
check_case(game/state.cpp "#include \"state.h\"" "game/state.cpp includes \"state.h\": a floor's header is named with its floor")
check_case(toolkit/strip.h "#include \"platform/core.h\""
           "toolkit/strip.h includes \"platform/core.h\": above platform/ only \"platform/services.h\"")
check_case(game/state.cpp "#include \"toolkit/strip.h\"" PASS)
# Ending the program and taking names apart stay in the platform.
check_case(game/state.cpp "void g() { std::exit(1) }" "game/state.cpp ends the program itself")
check_case(words/list.h "inline size_t h(const std::string& n) { return n.rfind('/') }"
           "words/list.h: rfind('/'... takes a file's name apart at its '/'")
check_case(toolkit/strip.h "inline bool k(char c) { return c == '/' }"
           "toolkit/strip.h: == '/'... takes a file's name apart")
check_case(players/roster.cpp "std::string d() { return \"12\" + std::string(\"/\") + \"34\" }" PASS)
check_case(platform/files.cpp "size_t h(const std::string& n) { return n.rfind('/') }" PASS)
check_case(lists/viewtext.cpp "#include <cerrno>" "lists/viewtext.cpp includes <cerrno>")

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "The floors check answers wrongly:\n  ${text}")
endif()
message(STATUS "The floors check refuses and passes what it should")
