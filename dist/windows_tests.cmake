# The Windows programs tested under Wine. The preset `windows` cross-builds them into
# build/windows/bin; a Wine prefix is made in this build tree; the test preset test-windows runs
# every end-to-end driver built here on the .exe files, through wine64 (KIT_PROGRAM_DIR,
# KIT_PROGRAM_SUFFIX, KIT_LAUNCHER, WINEPREFIX), and checks that they need no DLL beyond the
# system's. `cmake --build --preset test-windows` builds all that (target windows-e2e).
# The tools are looked for at the top (kit_find_windows_test_tools); without one of them, every
# driver and the check of the imports stand as skipped tests that name its package.
if(KIT_WINDOWS_TOOLS_MISSING)
  list(GET KIT_WINDOWS_TOOLS_MISSING 0 tool)
  list(GET KIT_WINDOWS_TOOLS_MISSING 1 package)
  kit_report_missing_tool(${tool} ${package} "the Windows tests")
  add_custom_target(windows-e2e)
  foreach(test IN LISTS kit_e2e_tests ITEMS system-dlls-only)
    kit_missing_tool_test(windows.${test} ${tool} ${package} LABELS windows)
  endforeach()
  return()
endif()

set(windows_build ${PROJECT_SOURCE_DIR}/build/windows)
include(ExternalProject)
ExternalProject_Add(windows-programs
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${windows_build}
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset windows
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${windows_build}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

# Only 64-bit Wine is called, so the prefix is made by it: `wine wineboot` would ask for the
# 32-bit one on every run.
# Every Windows program runs with the address space laid out without randomization (setarch
# --addr-no-randomize, as the test preset's KIT_LAUNCHER does too): Debian's Wine comes without
# the preloader that reserves the addresses Windows programs need, so a randomized layout now
# and then takes one of them, and the program exits 1 at its start ("failed to map the shared
# user data: c0000018", hidden by WINEDEBUG=-all).
find_program(KIT_SETARCH setarch REQUIRED)
set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
add_custom_command(
  OUTPUT ${wine_prefix}/system.reg
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${wine_prefix} WINEDEBUG=-all
          ${KIT_SETARCH} x86_64 --addr-no-randomize ${KIT_WINE64} wineboot --init
  COMMENT "Making the Wine prefix build/test-windows/wine"
  VERBATIM)

add_custom_target(windows-e2e DEPENDS ${wine_prefix}/system.reg)

# One Wine server for the whole run, started before the first test and ended after the last,
# whether the run passes or fails: every end-to-end test requires the fixture (see
# kit_e2e_test), so ctest adds these two to any selection of tests.
foreach(action start stop)
  add_test(NAME windows.wine-server-${action}
           COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DWINESERVER=${KIT_WINESERVER}
                   -DPREFIX=${wine_prefix} -DTMP=${CMAKE_BINARY_DIR}/tmp
                   -DLOG=${CMAKE_BINARY_DIR}/wine-server.log
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/wine_server.cmake)
endforeach()
set_tests_properties(windows.wine-server-start PROPERTIES FIXTURES_SETUP wine-server LABELS windows)
set_tests_properties(windows.wine-server-stop PROPERTIES FIXTURES_CLEANUP wine-server LABELS windows)
add_dependencies(windows-e2e windows-programs ${kit_e2e_tests})

add_test(NAME windows.system-dlls-only
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${KIT_MINGW_OBJDUMP} -DPROGRAM_DIR=${windows_build}/bin
                 "-DPROGRAMS=${kit_programs}" -P ${CMAKE_CURRENT_SOURCE_DIR}/check_dlls.cmake)
set_tests_properties(windows.system-dlls-only PROPERTIES LABELS windows)
