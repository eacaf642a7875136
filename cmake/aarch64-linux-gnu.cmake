# Cross build for 64-bit ARM Linux with Debian's cross compiler (package g++-aarch64-linux-gnu).
# The tests are built too, with GoogleTest compiled from its sources (KIT_GTEST_SOURCE_DIR, set
# by the preset aarch64), as Debian's GoogleTest libraries are built for the build machine only;
# qemu-user (package qemu-user) runs the built tests and programs on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

find_program(KIT_AARCH64_CXX aarch64-linux-gnu-g++)
if(NOT KIT_AARCH64_CXX)
  message(FATAL_ERROR "aarch64-linux-gnu-g++ is not installed (it builds the programs for 64-bit "
                      "ARM): install the Debian package g++-aarch64-linux-gnu")
endif()
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${KIT_AARCH64_CXX})

# The tests' listing at build time and ctest run the target's programs through qemu, which finds
# the target's C++ runtime under /usr/aarch64-linux-gnu.
find_program(KIT_QEMU_AARCH64 qemu-aarch64)
if(NOT KIT_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64 is not installed (it runs the tests of the 64-bit ARM "
                      "build): install the Debian package qemu-user")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${KIT_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)

# Libraries and headers come from the target's tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
