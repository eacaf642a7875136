# The compiler and linker flags that Debian builds its packages with, as dpkg-buildflags gives
# them with every hardening feature on (stack protector, _FORTIFY_SOURCE, format checks, RELRO
# and immediate binding), plus what newer releases of dpkg add on their own where the compiler
# has it (control-flow protection, stack clash protection), and position-independent
# executables. They are appended to the flags of every configuration, so
# the package is built with build type None, as Debian's own CMake builds are.
find_program(KIT_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KIT_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags not found: the Debian package needs the package dpkg-dev")
endif()

function(kit_dpkg_buildflag name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${KIT_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

kit_dpkg_buildflag(CPPFLAGS kit_cppflags)
kit_dpkg_buildflag(CXXFLAGS kit_cxxflags)
kit_dpkg_buildflag(LDFLAGS kit_ldflags)

include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fcf-protection KIT_HAVE_CF_PROTECTION)
if(KIT_HAVE_CF_PROTECTION AND NOT kit_cxxflags MATCHES "-fcf-protection")
  string(APPEND kit_cxxflags " -fcf-protection")
endif()
check_cxx_compiler_flag(-fstack-clash-protection KIT_HAVE_STACK_CLASH_PROTECTION)
if(KIT_HAVE_STACK_CLASH_PROTECTION AND NOT kit_cxxflags MATCHES "-fstack-clash-protection")
  string(APPEND kit_cxxflags " -fstack-clash-protection")
endif()

string(APPEND CMAKE_CXX_FLAGS " ${kit_cppflags} ${kit_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${kit_ldflags}")

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

message(STATUS "Debian build flags: ${kit_cppflags} ${kit_cxxflags} | ${kit_ldflags}")

# CPack strips the programs with this, as Debian's own packages are stripped.
set(CMAKE_STRIP ${CMAKE_CURRENT_LIST_DIR}/debian_strip.sh)
