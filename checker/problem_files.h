#ifndef CHECKER_PROBLEM_FILES_H_
#define CHECKER_PROBLEM_FILES_H_

#include <span>

namespace checker {

// The checker runs in a directory that the contestant's program may have written in, so each
// of its three names may hold anything: a link, a named pipe, a socket, a device, a directory,
// and a program still running may change it while the checker opens it. The inputs are opened
// so that no opening waits. The verdict is written only into a file that the checker created
// itself: whatever stood under the name is removed first, so that nothing planted there
// survives and nothing a link leads to is ever emptied or overwritten.

/// Opens the input file `name` for reading, following symbolic links, without waiting in the
/// opening: a named pipe with no writer opens at once and reads as an empty file. Its reads
/// wait for data as usual. Returns the descriptor, or -1 with errno set.
int openInput(const char* name);

/// Returns true when the open input `fd` is the very pipe, socket or terminal that this
/// process writes as its standard output or error: reading it would wait for the program's
/// own writes. A regular file or a device such as the null device is never one.
bool isOwnOutputStream(int fd);

/// The windows between two of openVerdictFile's calls on the name, in which another process
/// could change what the name holds. A retry starts again at kBeforeLook.
enum class VerdictWindow {
  kBeforeLook,      // before the name is looked at (lstat)
  kBeforeCreate,    // the name was absent; before the file is created (O_CREAT | O_EXCL)
  kBeforeRecreate,  // the name held something and was removed; before the create
};

/// Something acting in each window of the opening, as a racing process would. The program
/// passes none; tests act through it.
class VerdictRace {
 public:
  virtual void at(VerdictWindow window) = 0;

 protected:
  ~VerdictRace() = default;
};

/// Opens the verdict file `name` for writing: a new, empty file of this run's own. An absent
/// name is created with O_CREAT | O_EXCL; anything else but a directory (a plain file, a
/// symbolic or hard link, a pipe, a socket, a device) is removed, never followed, and the file
/// created afresh. A name that keeps changing is tried again a few times. Returns the
/// descriptor, or -1 with a one-line message in `why` that starts with `name`:
///   "NAME: is a directory; not removed to make way for the verdict",
///   "NAME: is a plain file, which cannot be removed: <strerror>" (and likewise "a symbolic
///     link", "a file with other hard links", "a named pipe", "a socket", "a device"),
///   "NAME: cannot create: <strerror>",
///   "NAME: keeps changing while it is opened; given up after 5 tries".
/// After a failure nothing has been written and only this directory's own name was touched.
int openVerdictFile(const char* name, std::span<char> why, VerdictRace* race = nullptr);

}  // namespace checker

#endif  // CHECKER_PROBLEM_FILES_H_
