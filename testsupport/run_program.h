#pragma once

#include <string>
#include <vector>

namespace testsupport {

/// What a finished program left behind.
struct RunResult {
  int status;       // exit status, or 128 + the signal number when a signal ended it
  std::string out;  // every byte written to stdout
  std::string err;  // every byte written to stderr, plus a "testsupport:" line on a timeout
};

/// Runs the executable at path `program` (not searched in PATH) with `args` after argv[0],
/// and the words of $KIT_LAUNCHER in front of it when that is set (see program_under_test.h),
/// in the working directory `workDir`, with `stdinBytes` on stdin (or /dev/null when null),
/// and waits for it. Its output goes to private files, so any amount of it is captured.
/// After `timeoutSeconds` the program and its process group are killed with SIGKILL: the
/// status is then 128 + 9 and `err` ends in a line saying that it timed out. A program that
/// cannot be started (or a `workDir` that cannot be entered) gives status 127 and a
/// "testsupport:" line in `err`. Throws std::runtime_error when no process can be created.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, const std::string* stdinBytes = nullptr,
                     int timeoutSeconds = 60);

/// Runs `program` as runProgram does, with every file it writes limited to `limitBytes`
/// (RLIMIT_FSIZE) and SIGXFSZ ignored, so that a write past the limit fails with EFBIG as a
/// write to a full disk fails. The files that take its stdout and stderr are limited too.
RunResult runProgramWithFileSizeLimit(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::string& workDir, long long limitBytes);

/// Runs `program` as runProgram does, with standard input opened read-only on the file at
/// `stdinPath` (which may be a directory, a pipe or a device) instead of given bytes.
RunResult runProgramWithStdinFrom(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::string& workDir, const std::string& stdinPath);

/// Runs a tool of the machine that runs the tests (a shell, python3) as runProgram does, but
/// never through $KIT_LAUNCHER.
RunResult runTool(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workDir, const std::string* stdinBytes = nullptr,
                  int timeoutSeconds = 60);

}  // namespace testsupport
