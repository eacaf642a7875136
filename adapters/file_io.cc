#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace adapters {

InputFile::InputFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {
  error_ = fd_ < 0 ? errno : 0;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::isDirectory() const {
  struct stat info;
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode);
}

int writeWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  if (!writeAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace adapters
