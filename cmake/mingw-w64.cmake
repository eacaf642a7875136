# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant of its g++,
# whose static libraries need no DLL beyond the system's).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

find_program(KIT_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT KIT_MINGW_CXX)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix is not installed (it builds the Windows "
                      "programs): install the Debian package g++-mingw-w64-x86-64-posix")
endif()
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIT_MINGW_CXX})

# Libraries and headers come from the target's tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
