#ifndef TESTMAKER_FILE_BYTES_H_
#define TESTMAKER_FILE_BYTES_H_

#include <string>
#include <string_view>

namespace testmaker {

/// Reads the whole file at `path` into `bytes`. Returns 0, or the errno of the open or read
/// that failed (EISDIR for a directory).
int readFileBytes(const std::string& path, std::string& bytes);

/// Creates the file `path`, which must not exist (mode 0666 less the umask), and writes all
/// of `bytes` into it. Returns 0, or the errno of the open, write or close that failed first;
/// the file may then hold part of `bytes`, and is the caller's to remove.
int writeNewFile(const std::string& path, std::string_view bytes);

}  // namespace testmaker

#endif  // TESTMAKER_FILE_BYTES_H_
