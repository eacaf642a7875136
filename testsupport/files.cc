/*
 * Raw POSIX calls read and write whole files, and std::filesystem lists folders, so that tests can
 * set up and compare what is on disk. A failed open, read, write or close ends in an exception
 * with the text of errno. The snapshot of a tree goes through readFile for its file entries, so
 * two snapshots compare contents as well as names.
 */
#include "testsupport/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

namespace {

// Reads errno itself, so nothing that may change errno can come between the failed call and this
// one.
[[noreturn]] void fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string("cannot ") + what + " " + path + ": " +
                           std::strerror(errno));
}

}  // namespace

std::string readFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("open", path);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may overwrite errno, and fail would then name the wrong error.
      int saved = errno;
      close(fd);
      errno = saved;
      fail("read", path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

void writeFile(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create", path);
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      fail("write", path);
    }
    // write may take fewer bytes than asked: of 10 bytes with 4 taken, the last 6 go into the next
    // round.
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  // Some file systems report a failed write only at close.
  if (close(fd) != 0) fail("close", path);
}

bool fileExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> treeUnder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string path = fs::relative(entry.path(), dir).generic_string();
    // Links must be tested first, because is_directory follows them and would record a link to a
    // folder as "folder".
    if (entry.is_symlink()) {
      tree[path] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      tree[path] = "folder";
    } else {
      tree[path] = "file " + readFile(entry.path().string());
    }
  }
  return tree;
}

}  // namespace testsupport
