#pragma once

#include <string_view>

namespace generator {

/// Puts `bytes` under the name `path` in one step: they are written into a new temporary file
/// in the same directory, created with the mode that an ordinary creation gives (0666 less the
/// umask), synced to the device, and the file is then renamed over `path`. So `path` is never
/// written through (a link under it is replaced, not followed), never opened (a named pipe
/// there cannot block), and holds at every moment either its earlier file, whole, or the new
/// one, whole. The new file is a file of its own: the owner, the mode and any other hard links
/// of the earlier one are not kept. Returns 0 on success, or the errno of the step that failed
/// first (creating, writing, syncing, closing or renaming); the temporary file is then removed
/// and `path` is as it was.
int replaceFile(const char* path, std::string_view bytes);

}  // namespace generator
