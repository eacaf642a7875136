#ifndef CHECKER_PROBLEM_FILES_H_
#define CHECKER_PROBLEM_FILES_H_

#include <span>
#include <string_view>

namespace checker {

// The checker runs in a directory that the contestant's program may have written in, so each
// of its three names may hold anything: a link, a named pipe, a socket, a device, a directory,
// and a program still running may change it while the checker works. The inputs are opened so
// that no opening waits, and a terminal is never read. The verdict is written only into a file
// that the checker created itself: whatever stood under the name is removed first, so that
// nothing planted there survives and nothing a link leads to is ever emptied or overwritten.
// Once the verdict is written, the name must still lead to that file, holding the verdict and
// nothing else, or the run fails. A change made after that last look no program can see.

/// Opens the input file `name` for reading, following symbolic links, without waiting in the
/// opening: a named pipe with no writer opens at once and reads as an empty file. Its reads
/// wait for data as usual, so a terminal (platform::isTerminal), whose reads would wait for
/// someone to type, is to be refused unread. Returns the descriptor, or -1 with errno set.
int openInput(const char* name);

/// Returns true when the open input `fd` is the very pipe, socket or terminal that this
/// process writes as its standard output or error: reading it would wait for the program's
/// own writes. A regular file or a device such as the null device is never one.
bool isOwnOutputStream(int fd);

/// The `answerError` to give judge() (judge.h) for the answer open as `fd`, or, with `fd`
/// below 0, not opened for the errno `openError`: 0 when the answer is to be read; else
/// `openError`, or kAnswerIsOwnStream (isOwnOutputStream) or kAnswerIsTerminal
/// (platform::isTerminal), an answer then judged unread.
int answerErrorOf(int fd, int openError);

/// Opens the output file `path` of a judge's (a feedback or result file, an answer) for
/// writing, following symbolic links, as the judge may pass a /dev/fd path or a file it holds:
/// created with platform::kFileMode less the umask, or emptied, a file that exists keeping its
/// own mode. The opening does not wait: a named pipe with no reader fails at once (ENXIO).
/// Returns the descriptor, whose writes wait as usual, or -1 with errno set.
int openOutput(const char* path);

/// The windows between two of the verdict file's calls on its name or its descriptor, in which
/// another process could change what the name holds or what the file holds. A retry of the
/// opening starts again at kBeforeLook.
enum class VerdictWindow {
  kBeforeLook,      // before the name is looked at (lstat)
  kBeforeCreate,    // the name was absent; before the file is created (O_CREAT | O_EXCL)
  kBeforeRecreate,  // the name held something and was removed; before the create
  kBeforeWrite,     // the file is created and the answer is being judged; before the write
  kBeforeCheck,     // the verdict is written; before the name and the bytes are checked
};

/// Something acting in each window of the opening and of the write, as a racing process would.
/// The program passes none; tests act through it.
class VerdictRace {
 public:
  virtual void at(VerdictWindow window) = 0;

 protected:
  ~VerdictRace() = default;
};

/// Opens the verdict file `name` for writing and reading back: a new, empty file of this run's
/// own, with the mode platform::kFileMode less the umask. An absent name is created with
/// O_CREAT | O_EXCL; anything else but a directory (a plain file, a symbolic or hard link, a
/// pipe, a socket, a device) is removed, never followed, and the file created afresh. A name
/// that keeps changing is tried again a few times. Returns the descriptor, or -1 with a
/// one-line message in `why` that starts with `name`:
///   "NAME: is a directory; not removed to make way for the verdict",
///   "NAME: is a plain file, which cannot be removed: <strerror>" (and likewise "a symbolic
///     link", "a file with other hard links", "a named pipe", "a socket", "a device"),
///   "NAME: cannot create: <strerror>",
///   "NAME: keeps changing while it is opened; given up after 5 tries".
/// After a failure nothing has been written and only this directory's own name was touched.
int openVerdictFile(const char* name, std::span<char> why, VerdictRace* race = nullptr);

/// Writes `verdict` into the file `fd` that openVerdictFile opened under `name`, checks that
/// the name still leads to that very file (the same identity, lstat against fstat) and that
/// the file holds exactly `verdict` (read back with pread), and closes it. Returns true, or
/// false with a one-line message in `why` that starts with `name`:
///   "NAME: cannot write the verdict: <strerror>" (the file is then emptied),
///   "NAME: was removed while the verdict was written; not trusted",
///   "NAME: was replaced while the verdict was written; not trusted",
///   "NAME: was changed while the verdict was written; not trusted",
///   "NAME: cannot check the verdict: <strerror>".
/// After a failure, what stands under the name is left as it is. The descriptor is closed
/// in every case.
bool writeVerdictFile(int fd, const char* name, std::string_view verdict, std::span<char> why,
                      VerdictRace* race = nullptr);

}  // namespace checker

#endif  // CHECKER_PROBLEM_FILES_H_
