#ifndef CHECKER_PROBLEM_FILES_H_
#define CHECKER_PROBLEM_FILES_H_

#include <span>

namespace checker {

// The checker runs in a directory that the contestant's program may have written in, so each
// of its three names may hold anything: a link, a named pipe, a socket, a device, a directory.
// The inputs are opened so that no opening waits; the verdict file is written only when it is
// a plain file of its own, so that nothing it leads to is ever emptied or overwritten.

/// Opens the input file `name` for reading, following symbolic links, without waiting in the
/// opening: a named pipe with no writer opens at once and reads as an empty file. Its reads
/// wait for data as usual. Returns the descriptor, or -1 with errno set.
int openInput(const char* name);

/// Opens the verdict file `name` for writing and empties it, creating it when absent. Returns
/// the descriptor, or -1 with a one-line message in `why` that starts with `name`:
///   "NAME: is a symbolic link; not written through" (whatever it leads to),
///   "NAME: has 2 hard links; not written through",
///   "NAME: is a named pipe; not written to", likewise "a socket", "a device", "a directory",
///   "NAME: cannot create: <strerror>" when it cannot be created, opened or emptied.
/// A name that is refused is neither opened for writing nor emptied, and its target is
/// never touched.
int openVerdictFile(const char* name, std::span<char> why);

}  // namespace checker

#endif  // CHECKER_PROBLEM_FILES_H_
