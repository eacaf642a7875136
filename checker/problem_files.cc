#include "problem_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace checker {

namespace {

// How often the verdict file's name may change under the opening before it gives up: a name
// left behind is settled at the first try, and a racer that loses a window once is beaten the
// next time, so only one that wins every window makes the opening fail.
constexpr int kTries = 5;

// Every opening of the three files: none waits for the other end of a pipe, and none makes a
// terminal the controlling one (O_CLOEXEC comes with every opening of the kit).
constexpr int kOpenQuietly = O_NONBLOCK | O_NOCTTY;

// What stands under a name, as a message says it.
const char* kindOf(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (!S_ISREG(info.st_mode)) return "something other than a file";
  if (info.st_nlink != 1) return "a file with other hard links";
  return "a plain file";
}

[[gnu::format(printf, 2, 3)]] int failure(std::span<char> why, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  // A false finding of clang-tidy 14's analyzer, which takes the list for uninitialized where it
  // judges this function on its own.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  std::vsnprintf(why.data(), why.size(), format, args);
  va_end(args);
  return -1;
}

void enter(VerdictRace* race, VerdictWindow window) {
  if (race != nullptr) race->at(window);
}

// Creates the file under a name that must be absent: what is opened is then new, this run's
// own, whatever the name held a moment before. -1 with errno EEXIST when something is there.
int createAfresh(const char* name) {
  return platform::openFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenQuietly, 0666);
}

}  // namespace

int openInput(const char* name) {
  const int fd = platform::openFile(name, O_RDONLY | kOpenQuietly);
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

bool isOwnOutputStream(int fd) {
#ifdef _WIN32
  // The C runtime numbers a pipe's device by its descriptor and gives no inode, so it cannot
  // tell one pipe from another.
  (void)fd;
  return false;
#else
  struct stat input {};
  if (::fstat(fd, &input) != 0) return false;
  // Regular files and devices that are no terminal (the null device) read as they always do.
  if (!S_ISFIFO(input.st_mode) && !S_ISSOCK(input.st_mode) &&
      !(S_ISCHR(input.st_mode) && ::isatty(fd) != 0)) {
    return false;
  }
  for (const int own : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat output {};
    if (::fstat(own, &output) == 0 && output.st_dev == input.st_dev &&
        output.st_ino == input.st_ino) {
      return true;
    }
  }
  return false;
#endif
}

int openVerdictFile(const char* name, std::span<char> why, VerdictRace* race) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    enter(race, VerdictWindow::kBeforeLook);
    struct stat seen {};
    if (::lstat(name, &seen) != 0) {
      if (errno != ENOENT) return failure(why, "%s: cannot create: %s", name, std::strerror(errno));
      enter(race, VerdictWindow::kBeforeCreate);
      const int fd = createAfresh(name);
      if (fd >= 0) return fd;
      if (errno == EEXIST) continue;  // something came in between: look again
      return failure(why, "%s: cannot create: %s", name, std::strerror(errno));
    }
    // A directory may hold anything; removing it is no checker's business.
    if (S_ISDIR(seen.st_mode)) {
      return failure(why, "%s: is a directory; not removed to make way for the verdict", name);
    }

    // Whatever stands there, a plain file included, is removed, which never touches what a
    // link leads to nor what a file's other names hold, and the file is created afresh: only a
    // file that this run created is ever written. A file found under the name cannot be
    // trusted, however it is checked: while a link to a file elsewhere is being removed, that
    // file already counts one link, yet can still be opened under the name.
    if (platform::removeName(name) != 0 && errno != ENOENT) {
      return failure(why, "%s: is %s, which cannot be removed: %s", name, kindOf(seen),
                     std::strerror(errno));
    }
    enter(race, VerdictWindow::kBeforeRecreate);
    const int fd = createAfresh(name);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return failure(why, "%s: cannot create: %s", name, std::strerror(errno));
  }
  return failure(why, "%s: keeps changing while it is opened; given up after %d tries", name,
                 kTries);
}

}  // namespace checker
