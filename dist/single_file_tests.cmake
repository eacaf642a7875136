# The single files tested: each compiled alone as a judge compiles it, warnings as errors, by
# each compiler found; every end-to-end driver then runs again on the programs built by g++ and
# by clang++. mingw-w64 compiles each for Windows too (those are run by the Windows tests).
find_program(KIT_SINGLE_GXX g++)
find_program(KIT_SINGLE_CLANGXX clang++)
find_program(KIT_SINGLE_MINGW x86_64-w64-mingw32-g++-posix)

set(single_compiler_names gcc clang)
set(single_compilers KIT_SINGLE_GXX KIT_SINGLE_CLANGXX)
foreach(name compiler IN ZIP_LISTS single_compiler_names single_compilers)
  if(NOT ${compiler})
    message(STATUS "single files: no ${compiler}, not compiled by it in the tests")
    continue()
  endif()
  set(built_dir ${CMAKE_BINARY_DIR}/single-built/${name})
  file(MAKE_DIRECTORY ${built_dir})
  foreach(program IN LISTS kit_programs)
    add_test(NAME single.${name}.${program}
             COMMAND ${${compiler}} -std=c++20 -O2 -Wall -Wextra -Werror
                     -o ${built_dir}/${program} ${single_dir}/${program}.cc)
    set_tests_properties(single.${name}.${program} PROPERTIES FIXTURES_SETUP single-${name})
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
  message(STATUS "single files: no x86_64-w64-mingw32-g++-posix, not compiled for Windows")
endif()
