#ifndef TESTMAKER_FILE_BYTES_H_
#define TESTMAKER_FILE_BYTES_H_

#include <string>
#include <string_view>

namespace testmaker {

/// Reads the rest of the file open on `fd` into `bytes`, and closes `fd`. Returns 0, or the
/// errno of the read that failed (EISDIR for a directory).
int readAndClose(int fd, std::string& bytes);

/// Writes all of `bytes` into the file open on `fd`, and closes `fd`. Returns 0, or the errno
/// of the write or close that failed first; the file may then hold part of `bytes`.
int writeAndClose(int fd, std::string_view bytes);

}  // namespace testmaker

#endif  // TESTMAKER_FILE_BYTES_H_
