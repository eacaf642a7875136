# The test that stands in for one whose tool is not installed (kit_missing_tool_test in
# kit_prerequisites.cmake): skipped, or failed under CI=true, where every tool is to be there.
# Usage: cmake -DTOOL=pdflatex -DPACKAGE=texlive-latex-base -P kit_missing_tool.cmake
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "${TOOL} is not installed, and CI runs every test: install the Debian "
                      "package ${PACKAGE}")
endif()
message(NOTICE "skipped: ${TOOL} is not installed: install the Debian package ${PACKAGE}")
