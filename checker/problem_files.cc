#include "problem_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace checker {

namespace {

// What a name that is not a regular file holds, as the refusal says it; null for a regular file.
const char* specialKind(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  return nullptr;
}

// Puts into `why` what keeps the name `info` describes from being written as the verdict
// file, and returns true; false for a regular file with no other name, the only kind written.
bool refused(const struct stat& info, const char* name, std::span<char> why) {
  if (const char* kind = specialKind(info)) {
    // A link would be written through, to what it leads to; anything else would be written to.
    std::snprintf(why.data(), why.size(), "%s: is %s; not written %s", name, kind,
                  S_ISLNK(info.st_mode) ? "through" : "to");
    return true;
  }
  if (info.st_nlink != 1) {
    std::snprintf(why.data(), why.size(), "%s: has %llu hard links; not written through", name,
                  static_cast<unsigned long long>(info.st_nlink));
    return true;
  }
  return false;
}

int cannotCreate(const char* name, int error, std::span<char> why) {
  std::snprintf(why.data(), why.size(), "%s: cannot create: %s", name, std::strerror(error));
  return -1;
}

int closed(int fd, int result) {
  (void)::close(fd);
  return result;
}

}  // namespace

int openInput(const char* name) {
  const int fd = platform::openFile(name, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  // Only the opening must not wait: the reads of a pipe wait for its writer's next bytes.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    (void)::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int openVerdictFile(const char* name, std::span<char> why) {
  // A name that is already there is looked at first, so that a device or a pipe is not even
  // opened (opening some devices acts on them).
  struct stat info {};
  if (::lstat(name, &info) == 0 && refused(info, name, why)) return -1;

  // The opening neither follows a link nor empties the file, and waits for no reader of a
  // pipe: what was opened is checked on the descriptor itself before anything is written, so
  // that nothing swapped in after the look above is ever emptied either.
  const int fd = platform::openFile(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (::lstat(name, &info) == 0 && refused(info, name, why)) return -1;
    return cannotCreate(name, error, why);
  }
  if (::fstat(fd, &info) != 0) return closed(fd, cannotCreate(name, errno, why));
  if (refused(info, name, why)) return closed(fd, -1);
  if (::ftruncate(fd, 0) != 0) return closed(fd, cannotCreate(name, errno, why));
  return fd;
}

}  // namespace checker
