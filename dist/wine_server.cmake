# Starts (ACTION=start) or ends (ACTION=stop) the one Wine server that serves every Windows test
# of a run, in the prefix PREFIX, with the wineserver program WINESERVER, its folder in the
# run's own temporary folder TMP; the server's own messages go to the file LOG.
# `cmake -DACTION=... -DWINESERVER=... -DPREFIX=... -DTMP=... -DLOG=... -P`.
#
# Each Windows program that a test starts connects to the prefix's server. Left to itself, a
# server exits a few seconds after its last program has ended, and a program that starts just
# then is cut off ("wine client error:0: recvmsg: Connection reset by peer") and exits 1 with
# no output. So one server is started for the whole run and kept alive (-p), and ended after the
# last test. Its lifetime after its last client is still bounded (-p900, 15 minutes), so that a
# run that is killed before its clean-up leaves no server behind for ever.
#
# The server keeps its socket in a folder that it makes in TMPDIR (Debian's Wine names that
# folder, wine-XXXXXX, in the prefix's file `wineserver`, and every program finds it there).
# In the shared /tmp, anything else on the machine that changes or cleans /tmp reaches it, and
# a program that then cannot reach the server exits 1 with nothing said (WINEDEBUG=-all hides
# Wine's own complaint). So the run's server, and every test, uses a temporary folder of the
# build tree's, TMP, which the test preset gives as TMPDIR.
set(ENV{WINEPREFIX} "${PREFIX}")
set(ENV{WINEDEBUG} "-all")
set(ENV{TMPDIR} "${TMP}")

if(ACTION STREQUAL "start")
  # One server serves a prefix; one that is already there (left by the prefix's set-up, which
  # goes on a few seconds in the shared /tmp, or by a run that was killed) would refuse a
  # second. It is ended first, and waited for, wherever its folder is; then the prefix forgets
  # that folder, so that the new server makes its own in TMP.
  file(MAKE_DIRECTORY ${TMP})
  foreach(tmpdir ${TMP} /tmp)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmpdir} ${WINESERVER} -k
                    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmpdir} ${WINESERVER} -w
                    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  endforeach()
  file(REMOVE ${PREFIX}/wineserver)
  # The server goes on in the background with the descriptors it is given: a file, never a
  # pipe of ctest's, which would keep this step waiting for the server to end.
  execute_process(COMMAND ${WINESERVER} -p900 INPUT_FILE /dev/null OUTPUT_FILE ${LOG}
                  ERROR_FILE ${LOG} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ ${LOG} said)
    message(FATAL_ERROR "${WINESERVER} -p900 in ${PREFIX} failed (${status}): ${said}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET
                  RESULT_VARIABLE status)
  # A server that is not there any more (status 1) has ended on its own: a test that needed it
  # would have failed already.
  if(NOT status EQUAL 0 AND NOT status EQUAL 1)
    message(FATAL_ERROR "${WINESERVER} -k in ${PREFIX} failed (${status})")
  endif()
else()
  message(FATAL_ERROR "ACTION must be start or stop, not '${ACTION}'")
endif()
