/*
 * Opens input files for reading and writes whole output files; a failed opening leaves fd_
 * negative, so the destructor closes nothing and the queries answer false.
 */
#include "file_io.h"

#include <cerrno>

#include "platform.h"
#include "problem_files.h"

namespace adapters {

InputFile::InputFile(const char* path) : fd_(checker::openInput(path)) {
  error_ = fd_ < 0 ? errno : 0;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::isDirectory() const { return fd_ >= 0 && platform::isDirectory(fd_); }

bool InputFile::isOwnOutputStream() const { return fd_ >= 0 && checker::isOwnOutputStream(fd_); }

bool InputFile::isTerminal() const { return fd_ >= 0 && platform::isTerminal(fd_); }

int writeWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = checker::openOutput(path.c_str());
  if (fd < 0) return errno;
  if (!writeAll(fd, bytes)) {
    // Saved first, because close() may overwrite the errno of the failed write.
    const int error = errno;
    ::close(fd);
    return error;
  }
  // A write error may surface only at closing.
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace adapters
