#pragma once

#include <functional>
#include <string>

#include "testsupport/run_program.h"

namespace testsupport {

// A race with a program, made deterministic: the program runs under ptrace(2), and each time
// one of its system calls on a given file name returns (or, for a rename onto the name, is
// about to run), it is held there while the test acts on the directory, as a racing process
// would act in that window. glibc makes both lstat and fstat
// calls to newfstatat; they are told apart by AT_SYMLINK_NOFOLLOW (on the name) and
// AT_EMPTY_PATH (on a descriptor).

/// The calls on the name that the tracer tells apart.
enum class NameCall {
  kLook,    // lstat of the name (newfstatat with AT_SYMLINK_NOFOLLOW, or lstat)
  kOpen,    // open of the name (openat or open), creating or not
  kCheck,   // fstat of a descriptor that an open of the name returned
  kRemove,  // unlink of the name (unlinkat or unlink)
  kWrite,   // write of a descriptor that an open of the name returned (write or pwrite64)
  kRead,    // read of such a descriptor (read or pread64)
  // A rename of another name onto the name (rename, renameat or renameat2): held once at its
  // entry, before it runs, so that what the other name holds can still be swapped...
  kBeforeRenameOnto,
  // ...and once more at its return.
  kRenameOnto,
};

/// Called when a call on the name has returned (kBeforeRenameOnto: is about to run) and the
/// program is held: `call` is its kind, `index` how many calls of that kind came before it
/// (from 0).
using NameCallAction = std::function<void(NameCall call, int index)>;

/// Returns an empty string when this machine lets a test trace its child, else the reason it
/// does not (ptrace denied, or a processor whose system calls the tracer does not decode).
std::string tracingDeniedReason();

/// Returns an empty string when a test that runs a program under the tracer can run here, else
/// the reason it skips: the program runs under a launcher (whose calls the tracer would follow
/// instead of the program's), or tracingDeniedReason() is not empty.
std::string tracedRunSkipReason();

/// Runs the executable `program` (no arguments, stdin /dev/null) in `workDir` under the tracer
/// and calls `act` at each return of one of its calls on `name`, the name as the program
/// passes it. Returns what the program left, as runProgram does, once it has ended. Throws
/// std::runtime_error when tracing fails; check tracingDeniedReason() first.
RunResult runTraced(const std::string& program, const std::string& workDir, const std::string& name,
                    const NameCallAction& act);

}  // namespace testsupport
