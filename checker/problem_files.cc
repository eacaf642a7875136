#include "problem_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "judge.h"
#include "platform.h"
#include "write_all.h"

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
// Opened for reading too, so that the verdict can be read back.
int createAfresh(const char* name) {
  return platform::openFile(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenQuietly);
}

// The descriptor `fd` of an opening that did not wait, made to wait in its reads and writes as
// usual: a pipe's reads wait for its writer's next bytes. `fd`, or -1 with errno set and `fd`
// closed.
int waitingAsUsual(int fd) {
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    (void)::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// What reading the file back found.
enum class ReadBack { kHoldsIt, kDiffers, kFailed };

// Reads the file `fd` from its first byte to its end and compares it with `expected`; errno is
// set after kFailed. A verdict is read back in one call, which leaves a change to the file the
// fewest calls to slip in unseen before the name is looked at.
ReadBack readBack(int fd, std::string_view expected) {
  char chunk[64];
  std::size_t offset = 0;
  for (;;) {
    const std::ptrdiff_t got = platform::readAt(fd, chunk, static_cast<long long>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return ReadBack::kFailed;
    }
    const auto count = static_cast<std::size_t>(got);
    if (count > expected.size() - offset ||
        std::memcmp(chunk, expected.data() + offset, count) != 0) {
      return ReadBack::kDiffers;
    }
    offset += count;
    // A regular file gives less than was asked only at its end.
    if (count < sizeof chunk) {
      return offset == expected.size() ? ReadBack::kHoldsIt : ReadBack::kDiffers;
    }
  }
}

// True when the name `name` still leads to the file `fd`, which holds `verdict` and nothing
// else; false, with a message in `why`, when it does not. The name is looked at last.
bool verdictStands(int fd, const char* name, std::string_view verdict, std::span<char> why) {
  platform::FileIdentity written;
  if (!platform::identityOf(fd, written)) {
    failure(why, "%s: cannot check the verdict: %s", name, std::strerror(errno));
    return false;
  }
  switch (readBack(fd, verdict)) {
    case ReadBack::kHoldsIt:
      break;
    case ReadBack::kDiffers:
      failure(why, "%s: was changed while the verdict was written; not trusted", name);
      return false;
    case ReadBack::kFailed:
      failure(why, "%s: cannot check the verdict: %s", name, std::strerror(errno));
      return false;
  }
  platform::FileIdentity named;
  if (!platform::identityOfName(name, named)) {
    if (errno == ENOENT) {
      failure(why, "%s: was removed while the verdict was written; not trusted", name);
    } else {
      failure(why, "%s: cannot check the verdict: %s", name, std::strerror(errno));
    }
    return false;
  }
  if (named != written) {
    failure(why, "%s: was replaced while the verdict was written; not trusted", name);
    return false;
  }
  return true;
}

}  // namespace

int openInput(const char* name) {
  // Only the opening must not wait.
  return waitingAsUsual(platform::openFile(name, O_RDONLY | kOpenQuietly));
}

int openOutput(const char* path) {
  return waitingAsUsual(platform::openFile(path, O_WRONLY | O_CREAT | O_TRUNC | kOpenQuietly));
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

int answerErrorOf(int fd, int openError) {
  if (fd < 0) return openError;
  if (isOwnOutputStream(fd)) return kAnswerIsOwnStream;
  if (platform::isTerminal(fd)) return kAnswerIsTerminal;
  return 0;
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

bool writeVerdictFile(int fd, const char* name, std::string_view verdict, std::span<char> why,
                      VerdictRace* race) {
  enter(race, VerdictWindow::kBeforeWrite);
  if (!writeAll(fd, verdict)) {
    const int error = errno;
    // Leaves no partial verdict behind; the failed write is what is reported, whether or not
    // this succeeds.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, 0);
    (void)::close(fd);
    failure(why, "%s: cannot write the verdict: %s", name, std::strerror(error));
    return false;
  }
  enter(race, VerdictWindow::kBeforeCheck);
  // A program still running in the directory may have put something else under the name, or
  // written into this file, at any moment since it was created: the judge must then not take
  // what the name holds for this run's verdict. The check is the last look; a change after it
  // goes unseen.
  if (!verdictStands(fd, name, verdict, why)) {
    (void)::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    failure(why, "%s: cannot write the verdict: %s", name, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace checker
