#include "replace_file.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "checker/platform.h"
#include "temporary_name.h"

namespace generator {

namespace {

// How many names the temporary file may draw. A drawn name that exists already is never
// touched, and another is drawn; as no one can know a name before it is drawn, that happens
// only by chance (64 random bits), so running out of draws means that something other than
// the names is wrong.
constexpr int kNameDraws = 100;

// The temporary file as far as it is made.
struct Temporary {
  int fd = -1;
  platform::FileIdentity identity;  // of `fd`: what tells it from any other file
  std::string name;                 // empty while it has none
};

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

// True when `name`, looked at itself (lstat, never what a link leads to), is the file whose
// identity is `own`. On Windows every name is taken to be the file (replaceFile's contract).
bool holdsFile(const std::string& name, const platform::FileIdentity& own) {
#ifdef _WIN32
  (void)name;
  (void)own;
  return true;
#else
  platform::FileIdentity named;
  return platform::identityOfName(name.c_str(), named) && named == own;
#endif
}

// After a failure: removes the temporary file's name if it still holds the file (while the
// descriptor is open, so that no other file can have taken its inode number), closes the
// descriptor, and returns the outcome of a failure at the temporary file.
ReplaceOutcome abandon(Temporary& temporary, int error) {
  if (!temporary.name.empty() && holdsFile(temporary.name, temporary.identity)) {
    (void)platform::removeName(temporary.name.c_str());
  }
  if (temporary.fd >= 0) (void)::close(temporary.fd);
  return {ReplaceFault::kTemporaryFile, error, std::move(temporary.name)};
}

// Creates the temporary file under a drawn name, with O_EXCL so that nothing already under
// it is opened. Returns 0, or the errno of the failure.
int createNamed(const char* path, Temporary& temporary) {
  for (int draw = 0; draw < kNameDraws; ++draw) {
    std::string name;
    if (!drawTemporaryName(path, name)) return errno;
    int fd;
    do {
      fd = platform::openFile(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY,
                              platform::kFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      temporary.fd = fd;
      temporary.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

#ifdef O_TMPFILE

// The directory that `path` is in.
std::string directoryOf(const char* path) {
  const std::string_view whole(path);
  const std::size_t slash = whole.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(whole.substr(0, slash));
}

// The name under which /proc shows the file open on `fd`.
std::string procNameOf(int fd) {
  char name[40];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
  return name;
}

// Opens a new file without a name in the directory of `path`, which /proc can name later.
// Returns its descriptor, or -1 when it cannot be had: a system or a filesystem without
// O_TMPFILE, no /proc, or any failure that the named way will meet and report itself.
int openUnnamed(const char* path) {
  int fd;
  do {
    fd = platform::openFile(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_NOCTTY,
                            platform::kFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat procEntry {};
  if (::lstat(procNameOf(fd).c_str(), &procEntry) != 0) {
    (void)::close(fd);
    return -1;
  }
  return fd;
}

// Gives the unnamed temporary file a drawn name: linkat(2) through /proc/self/fd, which never
// replaces what a name holds, so a drawn name that exists already is only drawn again.
// Returns 0, or the errno of the failure.
int linkUnderDrawnName(const char* path, Temporary& temporary) {
  const std::string procName = procNameOf(temporary.fd);
  for (int draw = 0; draw < kNameDraws; ++draw) {
    std::string name;
    if (!drawTemporaryName(path, name)) return errno;
    if (::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

#endif  // O_TMPFILE

// Takes the identity of the temporary file, writes `bytes` into it and syncs it. Returns 0, or
// the errno of the failure. A full disk or a file size limit may be reported by the write or
// only by the sync; the file is named, or put in place, only once both have succeeded.
int fill(Temporary& temporary, std::string_view bytes) {
  if (!platform::identityOf(temporary.fd, temporary.identity) || !writeWhole(temporary.fd, bytes) ||
      platform::syncFile(temporary.fd) != 0) {
    return errno;
  }
  return 0;
}

// Renames the written and named temporary file over `path`, and makes sure that what `path`
// then holds is that file.
ReplaceOutcome putInPlace(const char* path, Temporary& temporary) {
#ifdef _WIN32
  // An open file cannot be renamed there, and a close may be where a full disk shows.
  const int fd = std::exchange(temporary.fd, -1);
  if (::close(fd) != 0) return abandon(temporary, errno);
  if (platform::renameOver(temporary.name.c_str(), path) != 0) {
    ReplaceOutcome outcome = abandon(temporary, errno);
    outcome.fault = ReplaceFault::kTarget;
    return outcome;
  }
  return {};
#else
  if (platform::renameOver(temporary.name.c_str(), path) != 0) {
    const int error = errno;
    // A name that no longer holds the file means that the temporary file was removed or
    // replaced under it: the rename's failure is then that file's, not `path`'s.
    const bool stillNamed = holdsFile(temporary.name, temporary.identity);
    ReplaceOutcome outcome = abandon(temporary, error);
    if (stillNamed) outcome.fault = ReplaceFault::kTarget;
    return outcome;
  }
  const bool placed = holdsFile(path, temporary.identity);
  // Synced and in place: its close has nothing more to report of it.
  (void)::close(temporary.fd);
  if (!placed) return {ReplaceFault::kReplaced, 0, std::move(temporary.name)};
  return {};
#endif
}

}  // namespace

ReplaceOutcome replaceFile(const char* path, std::string_view bytes, TemporaryFileWay way) {
#ifdef O_TMPFILE
  if (way == TemporaryFileWay::kUnnamedFirst) {
    Temporary unnamed;
    unnamed.fd = openUnnamed(path);
    if (unnamed.fd >= 0) {
      if (const int error = fill(unnamed, bytes); error != 0) return abandon(unnamed, error);
      if (linkUnderDrawnName(path, unnamed) == 0) return putInPlace(path, unnamed);
      // Whatever kept /proc from naming it (a sandbox may), the named way may still work, and
      // otherwise reports its own failure.
      (void)::close(unnamed.fd);
    }
  }
#else
  (void)way;
#endif
  Temporary named;
  if (const int error = createNamed(path, named); error != 0) {
    return {ReplaceFault::kTemporaryFile, error, ""};
  }
  if (const int error = fill(named, bytes); error != 0) return abandon(named, error);
  return putInPlace(path, named);
}

}  // namespace generator
