/*
 * Moves whole files between an open descriptor and a string; both functions close the descriptor
 * on every path, so the caller must not use it afterwards.
 */
#include "file_bytes.h"

#include <array>
#include <cerrno>
#include <cstddef>

#include "platform.h"
#include "write_all.h"

namespace testmaker {

int readAndClose(int fd, std::string& bytes) {
  bytes.clear();
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const std::ptrdiff_t got = platform::readSome(fd, buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file; errno is saved before close can overwrite it.
    if (got <= 0) {
      const int error = got < 0 ? errno : 0;
      ::close(fd);
      return error;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

int writeAndClose(int fd, std::string_view bytes) {
  if (!checker::writeAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  // Some file systems report a failed write only at the close.
  if (::close(fd) != 0) return errno;
  return 0;
}

}  // namespace testmaker
