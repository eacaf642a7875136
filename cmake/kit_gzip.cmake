# kit_gzip(SOURCE OUTPUT): makes OUTPUT, SOURCE compressed as Debian installs manual pages and
# changelogs (gzip -9n: the smallest file, no name and no time stamp inside, so two builds give
# the same bytes), as part of the target kit-gzipped, which every build makes.
find_program(KIT_GZIP gzip REQUIRED)
if(NOT TARGET kit-gzipped)
  add_custom_target(kit-gzipped ALL)
endif()

function(kit_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" plain "${output}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${KIT_GZIP} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "gzip -9n ${output}"
    VERBATIM)
  get_filename_component(name "${output}" NAME)
  add_custom_target(kit-gzip-${name} DEPENDS ${output})
  add_dependencies(kit-gzipped kit-gzip-${name})
endfunction()
