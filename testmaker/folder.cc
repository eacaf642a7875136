/*
 * Looks up, lists, makes, moves and removes the entries of one folder, which open() must have
 * opened first. On POSIX, open() keeps a descriptor and later calls name entries relative to it,
 * so they stay with the same folder even if its path is renamed; on Windows only the path is kept,
 * and each call resolves it anew. Failures come back mostly as errno values with 0 for success,
 * while openToRead() and createFile() hand back a descriptor.
 */
#include "folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform.h"

#ifdef _WIN32
#include <direct.h>

#include <filesystem>
#include <system_error>
#else
#include <dirent.h>
#include <sys/file.h>
#endif

namespace testmaker {

namespace {

// A link is seen as kLink only if the stat call did not follow it, as in the POSIX look().
EntryKind kindOfMode(mode_t mode) {
  if (S_ISLNK(mode)) return EntryKind::kLink;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  if (S_ISREG(mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

FileIdentity identityIn(const struct stat& info) {
#ifdef _WIN32
  // No inode there, and a device numbered one way by stat and another by fstat.
  (void)info;
  return {};
#else
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
#endif
}

// The errno of a call that returned `result`: 0 when it succeeded.
int errorOf(int result) { return result == 0 ? 0 : errno; }

// Fills `entry` from `info`, which a stat call that returned `result` filled: a missing name
// is kMissing and 0, any other failure its errno.
int entryOf(int result, const struct stat& info, Entry& entry) {
  if (result != 0) {
    entry = {};
    return errno == ENOENT ? 0 : errno;
  }
  entry = {kindOfMode(info.st_mode), identityIn(info)};
  return 0;
}

#ifdef _WIN32
// Turns a Windows error into an errno, so that moveNoReplace() answers alike on both platforms: an
// existing target gives EEXIST. Codes not listed become EIO.
int errnoOfMove(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}
#endif

}  // namespace

// A failed fstat gives the default identity, not an error.
FileIdentity identityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return identityIn(info);
}

int makeFolderAt(const std::string& path) {
#ifdef _WIN32
  return errorOf(::_mkdir(path.c_str()));
#else
  return errorOf(::mkdir(path.c_str(), platform::kFolderMode));
#endif
}

int removeFolderAt(const std::string& path) {
#ifdef _WIN32
  return errorOf(::_rmdir(path.c_str()));
#else
  return errorOf(::rmdir(path.c_str()));
#endif
}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

// An empty name stands for the folder itself: with path_ "set", "" gives "set" and "secret" gives
// "set/secret".
std::string Folder::pathOf(const std::string& name) const {
  return name.empty() ? path_ : path_ + "/" + name;
}

#ifdef _WIN32

int Folder::open(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  path_ = path;
  return 0;
}

// Takes no lock, so success here says nothing about other holders.
int Folder::lock() const { return 0; }

// Without identities to compare, this only tells that some folder is at the path.
bool Folder::isStillAt(const std::string& path) const {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int Folder::look(const std::string& name, Entry& entry) const {
  struct stat info {};
  return entryOf(::stat(pathOf(name).c_str(), &info), info, entry);
}

int Folder::list(const std::string& name, std::vector<std::string>& names) const {
  names.clear();
  std::error_code failure;
  // With an error_code the iterator does not throw; a failure midway ends the loop, and the names
  // read so far stay in `names`.
  for (std::filesystem::directory_iterator it(pathOf(name), failure), end; !failure && it != end;
       it.increment(failure)) {
    names.push_back(it->path().filename().generic_string());
  }
  // The error is Windows' own number, which errno does not share.
  if (failure) return EIO;
  std::sort(names.begin(), names.end());
  return 0;
}

int Folder::makeFolder(const std::string& name) const { return makeFolderAt(pathOf(name)); }

int Folder::removeFile(const std::string& name) const {
  return errorOf(platform::removeName(pathOf(name).c_str()));
}

int Folder::removeFolder(const std::string& name) const { return removeFolderAt(pathOf(name)); }

int Folder::moveNoReplace(const std::string& from, const std::string& to) const {
  // With no flags, MoveFileExA fails if the target exists rather than replacing it.
  if (MoveFileExA(pathOf(from).c_str(), pathOf(to).c_str(), 0) != 0) return 0;
  return errnoOfMove(GetLastError());
}

int Folder::openToRead(const std::string& name) const {
  return platform::openFile(pathOf(name).c_str(), O_RDONLY);
}

int Folder::createFile(const std::string& name) const {
  return platform::openFile(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL);
}

#else  // POSIX

int Folder::open(const std::string& path) {
  const int fd = platform::openFile(path.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  // The old descriptor goes only once the new one is open, so a failed open() leaves the folder as
  // it was.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  path_ = path;
  return 0;
}

// Does not wait: if another open descriptor holds the lock, flock fails at once and its errno is
// returned. The lock hangs on fd_, so it must stay open for as long as the lock is needed.
int Folder::lock() const {
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool Folder::isStillAt(const std::string& path) const {
  struct stat now {};
  // Device and inode must both match: a folder removed and made again under the same path is a
  // different one.
  return ::stat(path.c_str(), &now) == 0 && identityIn(now) == identityOf(fd_);
}

int Folder::look(const std::string& name, Entry& entry) const {
  struct stat info {};
  return entryOf(::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW), info, entry);
}

int Folder::list(const std::string& name, std::vector<std::string>& names) const {
  names.clear();
  // The listing needs a descriptor of its own, since closedir closes the one it was given and fd_
  // must stay open.
  const int fd = ::openat(fd_, name.empty() ? "." : name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* const listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    // readdir_r is deprecated: readdir is safe on a stream of the caller's own.
    // cppcheck-suppress readdirCalled
    const dirent* const entry = ::readdir(listing);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.push_back(entryName);
  }
  ::closedir(listing);
  // The system lists names in no set order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return error;
}

int Folder::makeFolder(const std::string& name) const {
  return errorOf(::mkdirat(fd_, name.c_str(), platform::kFolderMode));
}

int Folder::removeFile(const std::string& name) const {
  return errorOf(::unlinkat(fd_, name.c_str(), 0));
}

int Folder::removeFolder(const std::string& name) const {
  // AT_REMOVEDIR makes unlinkat act as rmdir, which refuses a folder that is not empty.
  return errorOf(::unlinkat(fd_, name.c_str(), AT_REMOVEDIR));
}

int Folder::moveNoReplace(const std::string& from, const std::string& to) const {
#ifdef RENAME_NOREPLACE
  // The kernel checks the target and moves in one step; an existing target comes back as EEXIST.
  if (::renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Without the call, or on a file system that does not know its flag.
  Entry existing;
  // Plain renameat would replace an existing file, hence the lookup first. Since look() does not
  // follow links, even a dangling link counts as existing.
  if (const int error = look(to, existing); error != 0) return error;
  if (existing.kind != EntryKind::kMissing) return EEXIST;
  return errorOf(::renameat(fd_, from.c_str(), fd_, to.c_str()));
}

int Folder::openToRead(const std::string& name) const {
  // Not blocking, so that a pipe put under the name cannot hold the run.
  return ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int Folder::createFile(const std::string& name) const {
  // O_EXCL makes the call fail with EEXIST if the name is taken, so an existing file is never
  // opened or cut short.
  return ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  platform::kFileMode);
}

#endif

}  // namespace testmaker
