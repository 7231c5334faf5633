# The platform's shared core calls nothing of the host: platform/*.cpp and
# platform/*.h (not the back ends' folders, not a host's folder such as
# platform/posix) include no header of the host's system calls, error
# numbers, local time or devices, and call no such function. Each host's
# piece lives in a folder of its own, so a new host adds a folder and
# changes nothing here.
#   cmake -DSOURCE=<source dir> -P check_host_free_core.cmake
cmake_policy(VERSION 3.25)
set(failures "")
file(GLOB sources ${SOURCE}/platform/*.cpp ${SOURCE}/platform/*.h)
set(host_headers "^(fcntl\\.h|unistd\\.h|dirent\\.h|sys/.*|windows\\.h|io\\.h|direct\\.h|cerrno|errno\\.h|ctime|time\\.h|emscripten.*|SDL.*|cups/.*)$")
set(host_calls "(^|[^_a-zA-Z0-9])(errno|localtime_r|gmtime_r|localtime|gmtime|mktime|getenv|getcwd|flock|fsync|lstat|fstat|access)[ \t]*[(;)]")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name ${SOURCE} ${source})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" included "${line}")
    if(included MATCHES "${host_headers}")
      list(APPEND failures "${name} includes <${included}>: the shared core calls nothing of the host (its piece goes in a host's folder, such as platform/posix)")
    endif()
  endforeach()
  file(STRINGS ${source} calls REGEX "${host_calls}")
  foreach(line IN LISTS calls)
    if(NOT line MATCHES "^[ \t]*//")
      string(STRIP "${line}" line)
      string(REPLACE ";" "," line "${line}")
      list(APPEND failures "${name} calls the host: ${line}")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The platform's core reaches the host:\n  ${text}")
endif()
message(STATUS "The platform's core calls nothing of the host")
