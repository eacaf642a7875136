#pragma once

#include <string>
#include <string_view>

namespace generator {

/// Which file a replaceFile() that failed is at.
enum class ReplaceFault {
  kNone,           // `path` holds the new file
  kTemporaryFile,  // the temporary file could not be created, written, synced or named, or
                   // was taken from its name before the rename
  kTarget,         // the rename onto `path` failed, the temporary file being still in place
  kReplaced,       // the rename was done, but `path` then held another object than the new file
};

/// What replaceFile() did.
struct ReplaceOutcome {
  ReplaceFault fault = ReplaceFault::kNone;
  int error = 0;              // the errno of the step that failed; 0 for kNone and kReplaced
  std::string temporaryName;  // the temporary file's name, or empty while it had none
};

/// How the temporary file is made.
enum class TemporaryFileWay {
  // Where the system has O_TMPFILE and /proc: unnamed while it is written and synced, then
  // linked under a random name through /proc/self/fd; else as kNamedFromTheStart.
  kUnnamedFirst,
  // Created under a random name with O_EXCL from the start, a new name being drawn while the
  // drawn one exists. What the other way falls back to; tests ask for it by name.
  kNamedFromTheStart,
};

/// Puts `bytes` under the name `path` in one step: they are written into a new temporary file
/// in the same directory (mode 0644 less the umask), synced to the device, and the file is then
/// renamed over `path`. So `path` is never written through (a link under it is replaced, not
/// followed), never opened (a named pipe there cannot block), and holds at every moment either
/// its earlier file, whole, or the new one, whole. The new file is a file of its own: the
/// owner, the mode and any other hard links of the earlier one are not kept.
///
/// The temporary name is random (temporary_name.h), so it can be neither guessed nor blocked
/// ahead. A program running beside that renames its own object over it before the rename gets
/// that object put under `path`: so, after the rename, `path` is looked at (lstat) and must be
/// the very file written (fstat of the descriptor, held open until then, so that no other file
/// can take its inode number); if not, the outcome is kReplaced and nothing is removed. After
/// any other failure the temporary file is removed when its name still holds it, `path` being
/// as it was; a name that holds another object is never removed. On Windows, which cannot tell
/// one file from another by a name, the temporary file is closed before the rename (an open
/// file cannot be renamed there), removed after a failure, and no check follows the rename.
ReplaceOutcome replaceFile(const char* path, std::string_view bytes,
                           TemporaryFileWay way = TemporaryFileWay::kUnnamedFirst);

}  // namespace generator
