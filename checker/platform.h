#ifndef CHECKER_PLATFORM_H_
#define CHECKER_PLATFORM_H_

// The system interface of the checker's file handling, in POSIX terms: open(2) with its
// flags, fcntl(2), lstat(2) and fstat(2) with the file types and the link count, ftruncate(2).
// A platform that lacks a part of it gets a stand-in here that leaves the protection out, so
// that the code which uses it reads the same everywhere.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>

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
#endif  // _WIN32

#endif  // CHECKER_PLATFORM_H_
