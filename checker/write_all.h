#ifndef CHECKER_WRITE_ALL_H_
#define CHECKER_WRITE_ALL_H_

#include <string_view>

namespace checker {

/// Writes `bytes` whole to the open descriptor `fd`, retrying short and interrupted writes.
/// Returns false, with errno set, when they could not all be written.
bool writeAll(int fd, std::string_view bytes);

}  // namespace checker

#endif  // CHECKER_WRITE_ALL_H_
