#ifndef CHECKER_NUMBER_READER_H_
#define CHECKER_NUMBER_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "byte_source.h"

namespace checker {

// The number syntax of the problem files. A number is: any run of white space (blank, tab,
// line feed, vertical tab, form feed, carriage return), then one optional '+' or '-' that must
// touch its first digit, then one or more decimal digits; it ends at the first byte that is not
// a digit, which stays unread. Where it differs from strtol: a '+' is allowed, no white space is
// needed before a sign ("2-5" is 2 and -5), there is no range error and no limit on the digits
// (the value is taken modulo 2^32 and read as two's complement, so 2147483648 is -2147483648 and
// 4294967306 is 10), and the byte 26 (Ctrl-Z) ends the file: nothing behind it is ever read.
// A CR LF pair needs no translation, since CR and LF are both white space.
//
// The reader pulls its bytes from a ByteSource into one fixed buffer; it never allocates, and
// its memory does not depend on the size of the input.

/// What one read found.
enum class ReadStatus {
  kNumber,      // a number was read
  kEnd,         // the input ended (its end, or a byte 26) before a number began
  kNotANumber,  // a byte that cannot begin a number, or a sign not followed by a digit
  kIoError,     // the source failed; `NumberReader::ioError()` holds the errno
};

class NumberReader {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 17;

  explicit NumberReader(ByteSource& source) : source_(source) {}
  NumberReader(const NumberReader&) = delete;
  NumberReader& operator=(const NumberReader&) = delete;

  /// Reads the next number into `value` and returns kNumber, or returns why there was none,
  /// leaving `value` as it was. After kNotANumber the offending byte is the next one unread
  /// (a sign in front of it has been consumed), so every later read fails there too.
  ReadStatus readInt(std::int32_t& value);

  /// The offset in the input of the next byte to be read.
  std::uint64_t offset() const {
    return consumedBefore_ + static_cast<std::uint64_t>(pos_ - buffer_.data());
  }

  /// The offset in the input at which the last read that returned kNotANumber found its
  /// token: its sign, if it had one.
  std::uint64_t tokenOffset() const { return offset() - (sign_ != '\0' ? 1 : 0); }

  /// The errno of the failed read after kIoError, 0 before.
  int ioError() const { return ioError_; }

  /// Consumes the token that stopped a read (after kNotANumber), its sign included, and writes
  /// it, cut to at most
  /// `capacity - 1` bytes and NUL-terminated, into `out`; bytes outside printable ASCII are
  /// written as '?'. For use in messages only: the reader is not meant to be read on afterwards.
  void takeToken(char* out, std::size_t capacity);

 private:
  static bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool isDigit(unsigned char c) { return static_cast<unsigned>(c - '0') <= 9u; }

  // Makes at least one unread byte available; false at the end of the input (its end, a byte
  // 26, or an I/O error, which sets ioError_).
  bool refill();
  // The status of a read that met the end of the input before a number began.
  ReadStatus endStatus() const { return ioError_ != 0 ? ReadStatus::kIoError : ReadStatus::kEnd; }

  ByteSource& source_;
  std::array<char, kBufferSize> buffer_;
  const char* pos_ = buffer_.data();
  const char* end_ = buffer_.data();
  std::uint64_t consumedBefore_ = 0;  // bytes of the input in front of buffer_
  bool ended_ = false;                // the source has nothing more to give
  int ioError_ = 0;
  char sign_ = '\0';  // the sign taken by the last read, kept for messages
};

}  // namespace checker

#endif  // CHECKER_NUMBER_READER_H_
