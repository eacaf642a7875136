#pragma once

#include <string_view>

namespace generator {

/// Creates `path`, or empties it if it exists, writes all of `bytes` into it and closes it.
/// Returns 0 on success, or the errno of the open, write or close that failed first; the file
/// may then be missing or hold only part of `bytes`.
int replaceFile(const char* path, std::string_view bytes);

}  // namespace generator
