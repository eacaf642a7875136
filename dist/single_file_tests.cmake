# The single files tested: each compiled alone as a judge compiles it, warnings as errors, by
# each compiler found; every end-to-end driver then runs again on the programs built by g++ and
# by clang++. mingw-w64 compiles each for Windows too (those are run by the Windows tests). A
# compiler that is not installed leaves its tests as skipped ones that name its package.
find_program(KIT_SINGLE_GXX g++)
find_program(KIT_SINGLE_CLANGXX clang++)
find_program(KIT_SINGLE_MINGW x86_64-w64-mingw32-g++-posix)

set(single_compiler_names gcc clang)
set(single_compilers KIT_SINGLE_GXX KIT_SINGLE_CLANGXX)
set(single_compiler_tools g++ clang++)
set(single_compiler_packages g++ clang)
foreach(name compiler tool package IN ZIP_LISTS single_compiler_names single_compilers
                                         single_compiler_tools single_compiler_packages)
  if(NOT ${compiler})
    kit_report_missing_tool(${tool} ${package} "the tests single.${name}.*")
    foreach(program IN LISTS kit_programs)
      foreach(test ${program} ${program}.as-cxx17)
        kit_missing_tool_test(single.${name}.${test} ${tool} ${package})
      endforeach()
    endforeach()
    foreach(driver IN LISTS kit_e2e_tests)
      kit_missing_tool_test(single.${name}.${driver} ${tool} ${package})
    endforeach()
    continue()
  endif()
  set(built_dir ${CMAKE_BINARY_DIR}/single-built/${name})
  file(MAKE_DIRECTORY ${built_dir})
  foreach(program IN LISTS kit_programs)
    add_test(NAME single.${name}.${program}
             COMMAND ${${compiler}} -std=c++20 -O2 -Wall -Wextra -Werror
                     -o ${built_dir}/${program} ${single_dir}/${program}.cc)
    set_tests_properties(single.${name}.${program} PROPERTIES FIXTURES_SETUP single-${name})
    # Compiled as older C++, it says at once that it is C++20.
    add_test(NAME single.${name}.${program}.as-cxx17
             COMMAND ${CMAKE_COMMAND} -DCOMPILER=${${compiler}}
                     -DSOURCE=${single_dir}/${program}.cc
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/check_stops_before_cxx20.cmake)
  endforeach()
  foreach(driver IN LISTS kit_e2e_tests)
    add_test(NAME single.${name}.${driver} COMMAND ${driver})
    set_tests_properties(single.${name}.${driver} PROPERTIES
      ENVIRONMENT KIT_PROGRAM_DIR=${built_dir}
      FIXTURES_REQUIRED single-${name})
  endforeach()
endforeach()

if(KIT_SINGLE_MINGW)
  set(built_dir ${CMAKE_BINARY_DIR}/single-built/mingw)
  file(MAKE_DIRECTORY ${built_dir})
  foreach(program IN LISTS kit_programs)
    add_test(NAME single.mingw.${program}
             COMMAND ${KIT_SINGLE_MINGW} -std=c++20 -O2 -static -Wall -Wextra -Werror
                     -o ${built_dir}/${program}.exe ${single_dir}/${program}.cc)
  endforeach()
else()
  kit_report_missing_tool(x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
                          "the tests single.mingw.*")
  foreach(program IN LISTS kit_programs)
    kit_missing_tool_test(single.mingw.${program} x86_64-w64-mingw32-g++-posix
                          g++-mingw-w64-x86-64-posix)
  endforeach()
endif()
