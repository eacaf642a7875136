#ifndef ADAPTERS_FILE_IO_H_
#define ADAPTERS_FILE_IO_H_

#include <string>
#include <string_view>

#include "write_all.h"

namespace adapters {

/// A file opened read-only by path as the checker opens its inputs (a named pipe with no writer
/// opens at once, as an empty file), closed when this goes away.
class InputFile {
 public:
  /// Opens `path`; when that fails, `isOpen()` is false and `error()` holds the errno.
  explicit InputFile(const char* path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  /// The descriptor, -1 when the opening failed.
  int fd() const { return fd_; }
  /// The errno of a failed opening, 0 after a successful one.
  int error() const { return error_; }
  /// True when the open file is a directory (opening one for reading succeeds).
  bool isDirectory() const;
  /// True when the open file is this program's own output stream (isOwnOutputStream).
  bool isOwnOutputStream() const;
  /// True when the open file is a terminal (platform::isTerminal), which is never read.
  bool isTerminal() const;

 private:
  int fd_;
  int error_;
};

/// Writes `bytes` whole to the open descriptor `fd` (the checker's own, shared here).
using checker::writeAll;

/// Creates the file at `path` (mode platform::kFileMode less the umask), or empties it if it
/// exists, and writes `bytes` to it whole. The path is the judge's: links are followed, and
/// the opening does not wait (openOutput), so a named pipe with no reader fails at once.
/// Returns 0, or the errno of the step that failed (creating, writing or closing).
int writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace adapters

#endif  // ADAPTERS_FILE_IO_H_
