#ifndef CHECKER_PROGRAM_START_H_
#define CHECKER_PROGRAM_START_H_

// The first step of every program of the kit, one call at the top of each main:
//
//   const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
//   if (start.exitStatus) return *start.exitStatus;
//
// It readies the process before any file is opened:
// - A program may be started with any of its standard descriptors closed (`prog 2>&-`). The
//   next file it opened would then get that number: a verdict file opened as descriptor 2
//   would take the program's error messages, a test opened as descriptor 0 would be read as
//   its standard input. So each closed one of descriptors 0, 1 and 2 is given the null device,
//   which reads as empty and takes every byte written.
// - A file-size limit (`ulimit -f`) would kill the program with SIGXFSZ at the write that
//   passes it, leaving its files half made. The signal is ignored, so that such a write fails
//   with EFBIG like any other failed write and the program's own clean-up runs.
// - The options that every program answers alike, --help and --version, are answered there,
//   once the standard streams are safe to write and before the program's own work has begun.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "kit_version.h"
#include "platform.h"

namespace platform {

/// What the start found of the standard descriptors.
struct StandardDescriptors {
  /// False when a closed descriptor could not be given the null device: the program then
  /// exits at once with its failure status and writes nothing.
  bool ready = false;
  /// Descriptor 0 was closed and now reads the null device, as an empty file. A program that
  /// reads its input from standard input takes this as the judge's fault, not as empty input.
  bool inputWasClosed = false;
};

/// Opens the null device ("/dev/null", "NUL" on Windows) onto each of descriptors 0, 1 and 2
/// that is closed, then sets the three to binary mode where files have a text mode (Windows).
/// Part of startProgram(), before any other opening.
[[nodiscard]] inline StandardDescriptors prepareStandardDescriptors() {
  StandardDescriptors start;
  for (int fd = 0; fd <= 2; ++fd) {
#ifdef _WIN32
    // The C runtime gives a descriptor that the process was started without no handle.
    const std::intptr_t handle = _get_osfhandle(fd);
    const bool closed = handle == -1 || handle == -2;
    const char* const nullDevice = "NUL";
#else
    const bool closed = ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
    const char* const nullDevice = "/dev/null";
#endif
    if (!closed) continue;
    // The descriptors below `fd` are open, so the opening takes `fd` itself; it is moved there
    // should the system have chosen another.
    const int opened = ::open(nullDevice, O_RDWR | O_BINARY);
    if (opened < 0) return start;
    if (opened != fd) {
      // dup2 returns `fd` on POSIX but 0 on Windows, -1 on failure on both.
      const bool moved = ::dup2(opened, fd) != -1;
      (void)::close(opened);
      if (!moved) return start;
    }
    if (fd == 0) start.inputWasClosed = true;
  }
  useBinaryStandardStreams();
  start.ready = true;
  return start;
}

/// Makes a write past the file-size limit fail with EFBIG instead of ending the process with
/// SIGXFSZ. Nothing where the system has no such signal (Windows).
inline void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
  (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
}

/// What a program says of itself when asked with --help: `name`, the program's own name (not
/// argv[0], which may be a path), and `help`, its usage lines and what it does, each line
/// ending in a line end, under 80 columns.
struct ProgramHelp {
  const char* name;
  const char* help;
};

/// Answers the options that every program of the kit takes alike, when one of them is the
/// only argument: "--help" writes the help, then these two options and the manual page to
/// read; "--version" writes "NAME VERSION" and a line end. Both go to standard output, and
/// nothing else is done (no file is opened). Returns the status
/// that main is then to return: 0, or `failureStatus` with a line on standard error when
/// standard output cannot be written. Returns no value for any other arguments, which are the
/// program's own (or ignored, as it always ignored them). Part of startProgram(), once the
/// standard descriptors are ready.
[[nodiscard]] inline std::optional<int> answerCommonOption(int argc, char** argv,
                                                           const ProgramHelp& program,
                                                           int failureStatus) {
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  std::string text;
  if (option == "--help") {
    text = std::string(program.help) + "  --help     print this help and exit\n" +
           "  --version  print the version and exit\n" + "The manual: man " + program.name +
           "\n";
  } else if (option == "--version") {
    text = std::string(program.name) + " " + kKitVersion + "\n";
  } else {
    return std::nullopt;
  }
  for (std::string_view left = text; !left.empty();) {
    const std::ptrdiff_t written = writeSome(STDOUT_FILENO, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      std::fprintf(stderr, "%s: standard output: %s\n", program.name,
                   std::strerror(written < 0 ? errno : EIO));
      return failureStatus;
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

/// What the start-up leaves to main.
struct ProgramStart {
  /// Set when main is to return this status at once: the failure status when a closed
  /// standard descriptor could not be given the null device (nothing is written then), or
  /// answerCommonOption()'s status after --help or --version.
  std::optional<int> exitStatus;
  /// Descriptor 0 was closed and now reads the null device (StandardDescriptors).
  bool inputWasClosed = false;
};

/// The start-up of every program: readies the standard descriptors, ignores SIGXFSZ, then
/// answers --help and --version. `failureStatus` is the program's status for a failure of
/// its own side.
[[nodiscard]] inline ProgramStart startProgram(int argc, char** argv, const ProgramHelp& program,
                                               int failureStatus) {
  ProgramStart start;
  const StandardDescriptors descriptors = prepareStandardDescriptors();
  if (!descriptors.ready) {
    start.exitStatus = failureStatus;
    return start;
  }
  start.inputWasClosed = descriptors.inputWasClosed;
  ignoreFileSizeSignal();
  start.exitStatus = answerCommonOption(argc, argv, program, failureStatus);
  return start;
}

}  // namespace platform

#endif  // CHECKER_PROGRAM_START_H_
