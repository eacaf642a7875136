#include "verdict.h"

#include <unistd.h>

#include <cerrno>

namespace checker {

bool writeVerdict(int fd, Verdict verdict) {
  std::string_view rest = verdictLine(verdict);
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace checker
