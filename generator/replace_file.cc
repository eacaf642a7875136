#include "replace_file.h"

#include <cerrno>
#include <cstddef>

#include "checker/platform.h"

namespace generator {

int replaceFile(const char* path, std::string_view bytes) {
  int fd;
  do {
    fd = platform::openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;

  // write(2) may take fewer bytes than asked (a signal, a filling disk); go on from there until
  // everything is written or a write reports an error.
  while (!bytes.empty()) {
    const std::ptrdiff_t written = platform::writeSome(fd, bytes);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      return error;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }

  // Some file systems report a failed write only here. The descriptor is released even when
  // close fails, so it is never retried.
  if (close(fd) != 0) return errno;
  return 0;
}

}  // namespace generator
