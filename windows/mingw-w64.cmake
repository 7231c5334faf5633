# Debian's cross compiler for 64-bit Windows, in its posix thread model (the
# one with std::thread), and its windres for the programs' resources. The
# libraries built for Windows (SDL2, libpng, zlib) are found under the
# folders given in CMAKE_FIND_ROOT_PATH on the command line.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LEXATON_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEXATON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEXATON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LEXATON_MINGW}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${LEXATON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program stands alone: the C++ library, the compiler's runtime and
# the thread library are linked in, so no DLL needs to travel with it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The programs as shipped carry no symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
