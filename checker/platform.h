#ifndef CHECKER_PLATFORM_H_
#define CHECKER_PLATFORM_H_

// The system interface of the kit's file handling, in POSIX terms: open(2) with its flags,
// read(2), pread(2) and write(2), fcntl(2), lstat(2) and fstat(2) with the file types, the link
// count and the file's identity, isatty(2), ftruncate(2), unlink(2), fsync(2) and rename(2). A
// platform that lacks a part of it gets a stand-in here that leaves the protection out, so that
// the code which uses it reads the same everywhere. On Windows (mingw-w64) every file and the
// standard streams are binary, so the bytes read and written are exactly those of the POSIX
// build: no CR is added before a LF, none is taken away, and a byte 26 is read as a byte, left
// to the kit's own rules.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <span>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>

// No opening there waits for a partner, follows a POSIX symbolic link or survives an exec:
// the flags that prevent it have nothing to do.
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

// Neither symbolic links nor sockets appear as file types, and a name is never a link itself.
#ifndef S_ISLNK
#define S_ISLNK(mode) false
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) false
#endif
inline int lstat(const char* path, struct stat* info) { return stat(path, info); }

// A descriptor's status flags cannot be changed, nor need they be: none is ever set.
#define F_GETFL 3
#define F_SETFL 4
inline int fcntl(int /*fd*/, int /*command*/, int /*flags*/ = 0) { return 0; }
#else
// A POSIX file has no text mode: every file is read and written as its bytes.
#ifndef O_BINARY
#define O_BINARY 0
#endif
#endif  // _WIN32

namespace platform {

/// The mode of every file the kit creates, before the umask: readable by all, writable by its
/// owner alone, so that no other user can rewrite a verdict or a test in place. `umask 0`
/// gives 0644, `umask 077` gives 0600. A file that exists already keeps its own mode.
inline constexpr int kFileMode = 0644;
/// The mode of every folder the kit creates, before the umask: no other user can add, remove
/// or rename a name inside it.
inline constexpr int kFolderMode = 0755;

/// Sets standard input, output and error to binary mode where files have a text mode
/// (Windows); nothing elsewhere. Called by startProgram() (program_start.h), every main's
/// first step.
inline void useBinaryStandardStreams() {
#ifdef _WIN32
  (void)_setmode(0, O_BINARY);
  (void)_setmode(1, O_BINARY);
  (void)_setmode(2, O_BINARY);
#endif
}

/// Returns true when `fd` is open on a directory.
inline bool isDirectory(int fd) {
#ifdef _WIN32
  // fstat there says nothing of a directory opened as below; the handle's attributes do.
  BY_HANDLE_FILE_INFORMATION info{};
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

/// open(2) with `flags` and, as every opening of the kit, O_BINARY and O_CLOEXEC: the
/// descriptor, or -1 with errno set. A directory opened for reading gives a descriptor whose
/// reads fail with EISDIR, and one opened for writing fails with EISDIR, on Windows as on POSIX,
/// so that the kit tells a directory from an unreadable file the same way everywhere.
inline int openFile(const char* path, int flags, int mode = kFileMode) {
  flags |= O_BINARY | O_CLOEXEC;
#ifdef _WIN32
  const int fd = ::open(path, flags, mode);
  if (fd >= 0 || errno != EACCES) return fd;
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISDIR(info.st_mode)) {
    errno = EACCES;
    return -1;
  }
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EISDIR;
    return -1;
  }
  const HANDLE handle =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EACCES;
    return -1;
  }
  const int directoryFd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), O_RDONLY);
  if (directoryFd < 0) {
    CloseHandle(handle);
    errno = EACCES;
  }
  return directoryFd;
#else
  return ::open(path, flags, mode);
#endif
}

/// unlink(2): removes the name `path` itself, never what a link leads to. 0, or -1 with errno
/// set. On Windows a read-only file is made writable first, as its name could not be removed
/// otherwise; POSIX removes a name whatever the file's own permissions.
inline int removeName(const char* path) {
#ifdef _WIN32
  if (::_unlink(path) == 0) return 0;
  if (errno != EACCES) return -1;
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & _S_IWRITE) != 0 ||
      ::_chmod(path, _S_IREAD | _S_IWRITE) != 0) {
    errno = EACCES;
    return -1;
  }
  return ::_unlink(path);
#else
  return ::unlink(path);
#endif
}

/// fsync(2): waits until the file's bytes are on the device, where a full disk or a failing
/// write may first be reported. 0, or -1 with errno set.
inline int syncFile(int fd) {
#ifdef _WIN32
  return ::_commit(fd);
#else
  return ::fsync(fd);
#endif
}

/// rename(2): puts the file `from` under the name `to`, replacing in one step whatever file
/// that name held (a link, never what it leads to). 0, or -1 with errno set. On Windows, whose
/// rename never replaces, MoveFileEx with MOVEFILE_REPLACE_EXISTING, a read-only file under
/// `to` being made writable first, as POSIX replaces a name whatever the file's own permissions.
inline int renameOver(const char* from, const char* to) {
#ifdef _WIN32
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return 0;
  DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesA(to);
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      SetFileAttributesA(to, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != 0) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return 0;
    error = GetLastError();
    (void)SetFileAttributesA(to, attributes);
  }
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      // What Windows says of a directory, or of a file that another program holds open.
      errno = (attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                  ? EISDIR
                  : EACCES;
      break;
    default:
      errno = EIO;
      break;
  }
  return -1;
#else
  return std::rename(from, to);
#endif
}

/// Which file a descriptor or a name leads to: two files are the same exactly when their
/// identities are equal. On POSIX the device and the inode; on Windows, whose C runtime gives
/// every file the inode 0, the volume's serial number and the file's index.
struct FileIdentity {
  unsigned long long volume = 0;
  unsigned long long index = 0;
  bool operator==(const FileIdentity&) const = default;
};

#ifndef _WIN32
/// The identity of the file that `info` describes.
inline FileIdentity identityIn(const struct stat& info) {
  return {static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino)};
}
#endif

#ifdef _WIN32
/// The identity of the file that the Windows handle `handle` is open on: true, or false.
inline bool identityOfHandle(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &info) == 0) {
    return false;
  }
  identity.volume = info.dwVolumeSerialNumber;
  identity.index =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}
#endif

/// fstat(2): the identity of the file open as `fd`. True, or false with errno set.
inline bool identityOf(int fd, FileIdentity& identity) {
#ifdef _WIN32
  if (identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), identity)) return true;
  errno = EBADF;
  return false;
#else
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  identity = identityIn(info);
  return true;
#endif
}

/// lstat(2): the identity of what the name `path` itself holds, a link never followed. True,
/// or false with errno set (ENOENT when the name holds nothing).
inline bool identityOfName(const char* path, FileIdentity& identity) {
#ifdef _WIN32
  // Opened for its attributes alone, which no other opening's sharing can refuse.
  const HANDLE handle = CreateFileA(
      path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return false;
  }
  const bool known = identityOfHandle(handle, identity);
  CloseHandle(handle);
  if (!known) errno = EACCES;
  return known;
#else
  struct stat info {};
  if (::lstat(path, &info) != 0) return false;
  identity = identityIn(info);
  return true;
#endif
}

/// read(2) into `into`: the count of bytes read, 0 at the end, -1 with errno set (EISDIR for a
/// directory).
inline std::ptrdiff_t readSome(int fd, std::span<char> into) {
#ifdef _WIN32
  // Windows counts in unsigned int; a shorter read than asked is a read like any other.
  const auto count = static_cast<unsigned int>(into.size() < INT_MAX ? into.size() : INT_MAX);
  const int got = ::read(fd, into.data(), count);
  if (got < 0 && errno == EINVAL && isDirectory(fd)) errno = EISDIR;
  return got;
#else
  return ::read(fd, into.data(), into.size());
#endif
}

/// pread(2) into `into` from the byte `offset` of the file `fd`, which is open for reading:
/// the count of bytes read, 0 at the end, -1 with errno set. On Windows the file's offset
/// moves to the end of what was read.
inline std::ptrdiff_t readAt(int fd, std::span<char> into, long long offset) {
#ifdef _WIN32
  if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  return readSome(fd, into);
#else
  return ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
#endif
}

/// Returns true when `fd` is open on a terminal: a POSIX terminal or pseudo-terminal, or a
/// Windows console (the null device, which the C runtime counts as a terminal, is none).
inline bool isTerminal(int fd) {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
#else
  return ::isatty(fd) != 0;
#endif
}

/// write(2) of `bytes`: the count of bytes written, -1 with errno set.
inline std::ptrdiff_t writeSome(int fd, std::span<const char> bytes) {
#ifdef _WIN32
  const auto count = static_cast<unsigned int>(bytes.size() < INT_MAX ? bytes.size() : INT_MAX);
  return ::write(fd, bytes.data(), count);
#else
  return ::write(fd, bytes.data(), bytes.size());
#endif
}

}  // namespace platform

#endif  // CHECKER_PLATFORM_H_
