# What the build needs of the machine, told in the names of Debian's packages.
#
# A prerequisite of every build missing (a C++20 compiler, Ninja for the presets, python3, and
# GoogleTest for the tests) is a configure error that names the package to install. An
# optional tool missing (pdflatex, lintian, clang, mingw-w64, Wine) leaves out the tests that
# need it, but not from the summary: each still stands there as a test that is skipped and names
# the package (kit_missing_tool_test). Under CI=true, where every tool is to be installed, those
# tests fail instead. A part that a build leaves out by design (the problem packages of the
# dynamically linked sanitizer build) has no such test: nothing is missing.

# Before project(): the build program of the Ninja generator and a C++ compiler, which
# project() would otherwise report in its own terms.
macro(kit_require_build_tools)
  if(CMAKE_GENERATOR MATCHES "Ninja" AND NOT CMAKE_MAKE_PROGRAM)
    find_program(CMAKE_MAKE_PROGRAM NAMES ninja-build ninja)
    if(NOT CMAKE_MAKE_PROGRAM)
      message(FATAL_ERROR "Ninja is not installed: install the Debian package ninja-build")
    endif()
  endif()
  if(NOT CMAKE_TOOLCHAIN_FILE AND NOT CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
    find_program(KIT_CXX NAMES c++ g++)
    if(NOT KIT_CXX)
      message(FATAL_ERROR "No C++ compiler is installed: install the Debian package g++")
    endif()
  endif()
endmacro()

# GoogleTest built from its sources in KIT_GTEST_SOURCE_DIR (Debian's is
# /usr/src/googletest/googletest, from libgtest-dev), for a cross build, where the installed
# libraries are the build machine's. Its targets are those of the installed package
# (GTest::gtest, GTest::gtest_main); its headers are system headers, as installed ones are, and
# its own code is compiled with no warnings (not the kit's to mend).
macro(kit_build_googletest)
  if(NOT EXISTS "${KIT_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "KIT_GTEST_SOURCE_DIR=${KIT_GTEST_SOURCE_DIR} holds no GoogleTest "
                        "sources: install the Debian package libgtest-dev")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${KIT_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL SYSTEM)
  set_property(TARGET gtest gtest_main PROPERTY COMPILE_OPTIONS -w)
endmacro()

# After project(): C++20, python3 (KIT_PYTHON3, Debian's own before any other on the path) and,
# with the tests, GoogleTest.
macro(kit_require_prerequisites)
  if(NOT "cxx_std_20" IN_LIST CMAKE_CXX_COMPILE_FEATURES)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} "
                        "${CMAKE_CXX_COMPILER_VERSION}) does not compile C++20: install the "
                        "Debian package g++ (version 10 or later)")
  endif()
  find_program(KIT_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(KIT_PYTHON3 python3)
  if(NOT KIT_PYTHON3)
    message(FATAL_ERROR "python3 is not installed (it writes the single source files and the "
                        "packages): install the Debian package python3")
  endif()
  if(KIT_BUILD_TESTS AND KIT_GTEST_SOURCE_DIR)
    kit_build_googletest()
  elseif(KIT_BUILD_TESTS)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      message(FATAL_ERROR "GoogleTest is not installed: install the Debian packages "
                          "libgtest-dev and libgmock-dev, or configure with "
                          "-DKIT_BUILD_TESTS=OFF to build without the tests")
    endif()
  endif()
endmacro()

# The tools of the Windows tests: the mingw-w64 cross compiler that builds the programs, its
# objdump that reads their imports, and 64-bit Wine that runs them. Sets KIT_WINDOWS_TOOLS_MISSING
# to the first missing tool and its Debian package, or leaves it empty.
macro(kit_find_windows_test_tools)
  find_program(KIT_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  find_program(KIT_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
  # Debian's wine64 package has no wine64 on the path: its launcher is /usr/lib/wine/wine64.
  find_program(KIT_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(KIT_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
  set(KIT_WINDOWS_TOOLS_MISSING)
  foreach(found tool package IN ZIP_LISTS kit_windows_found kit_windows_tools
                                        kit_windows_packages)
    if(NOT ${found} AND NOT KIT_WINDOWS_TOOLS_MISSING)
      set(KIT_WINDOWS_TOOLS_MISSING ${tool} ${package})
    endif()
  endforeach()
endmacro()
set(kit_windows_found KIT_MINGW_CXX KIT_MINGW_OBJDUMP KIT_WINE64 KIT_WINESERVER)
set(kit_windows_tools x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump
                      /usr/lib/wine/wine64 /usr/lib/wine/wineserver64)
set(kit_windows_packages g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine64)

# Adds a test in the place of the test `name` that cannot run because `tool` is not installed:
# "NAME [install PACKAGE]", so that the summary names the Debian package `package`, skipped;
# failed under CI=true. The arguments after the package are test properties (LABELS ...).
function(kit_missing_tool_test name tool package)
  add_test(NAME "${name} [install ${package}]"
           COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} -DPACKAGE=${package}
                   -P ${PROJECT_SOURCE_DIR}/cmake/kit_missing_tool.cmake)
  set_tests_properties("${name} [install ${package}]" PROPERTIES
                       SKIP_REGULAR_EXPRESSION "^skipped: " ${ARGN})
endfunction()

# Reports once, at configure time, the tests that `tool` would run, with the package.
function(kit_report_missing_tool tool package what)
  message(STATUS "${tool} is not installed: ${what} are skipped (install the Debian package "
                 "${package})")
endfunction()
