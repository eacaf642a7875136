# Compiles a single source file as C++17 and checks that it stops at once, with the one message
# that says it is C++20: the file's #error and the missing header that ends the compilation,
# and no error of the code after them.
# Usage: cmake -DCOMPILER=g++ -DSOURCE=single/clearjudge.cc -P check_stops_before_cxx20.cmake
execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
cmake_path(GET SOURCE FILENAME name)
if(status EQUAL 0)
  message(FATAL_ERROR "${name} compiled as C++17")
endif()
if(NOT output MATCHES "${name} is C\\+\\+20: compile it with -std=c\\+\\+20 or -std=gnu\\+\\+20")
  message(FATAL_ERROR "${name} as C++17: no message that it is C++20:\n${output}")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "${name} as C++17: ${count} errors, not the 2 of the stop:\n${output}")
endif()
