#include "replace_file.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "checker/platform.h"

namespace generator {

namespace {

// How many names the temporary file may try: one that is taken belongs to another run, or
// to something left behind, and is never touched.
constexpr int kTemporaryNames = 100;

// Creates a new file beside `path` and returns its descriptor, its name in `temporary`; -1
// with errno set when none can be created.
int createTemporary(const char* path, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%d.tmp", platform::processId(), attempt);
    temporary = std::string(path) + suffix;
    int fd;
    do {
      fd = platform::openFile(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// write(2) may take fewer bytes than asked (a signal, a filling disk); goes on from there
// until everything is written. Returns false, with errno set, at the first error.
bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t written = platform::writeSome(fd, bytes);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Removes the temporary file after a failure and returns the failure's errno.
int abandon(const std::string& temporary, int error) {
  (void)platform::removeName(temporary.c_str());
  return error;
}

}  // namespace

int replaceFile(const char* path, std::string_view bytes) {
  std::string temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) return errno;

  // A full disk may be reported by the write, by the sync or only by the close; the file
  // replaces the earlier one only once all three have succeeded. The descriptor is released
  // even when close fails, so it is never retried.
  if (!writeWhole(fd, bytes) || platform::syncFile(fd) != 0) {
    const int error = errno;
    (void)::close(fd);
    return abandon(temporary, error);
  }
  if (::close(fd) != 0) return abandon(temporary, errno);
  if (platform::renameOver(temporary.c_str(), path) != 0) return abandon(temporary, errno);
  return 0;
}

}  // namespace generator
