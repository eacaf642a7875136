#include "number_reader.h"

#include <cerrno>
#include <cstring>

namespace checker {

namespace {
constexpr char kEndOfFile = 26;  // Ctrl-Z: a text file ends at its first such byte
}

bool NumberReader::refill() {
  consumedBefore_ += static_cast<std::uint64_t>(end_ - buffer_.data());
  pos_ = end_ = buffer_.data();
  if (ended_) return false;
  const std::ptrdiff_t got = source_.read(std::span<char>(buffer_.data(), buffer_.size()));
  if (got <= 0) {
    ended_ = true;
    if (got < 0) ioError_ = errno != 0 ? errno : EIO;
    return false;
  }
  end_ = buffer_.data() + got;
  if (const void* stop = std::memchr(buffer_.data(), kEndOfFile, static_cast<std::size_t>(got))) {
    end_ = static_cast<const char*>(stop);
    ended_ = true;
  }
  return pos_ != end_;
}

ReadStatus NumberReader::readInt(std::int32_t& value) {
  unsigned char c;
  for (;;) {
    if (pos_ == end_ && !refill()) return endStatus();
    c = static_cast<unsigned char>(*pos_);
    if (!isSpace(c)) break;
    ++pos_;
  }

  const bool negative = c == '-';
  sign_ = '\0';
  if (c == '+' || c == '-') {
    sign_ = static_cast<char>(c);
    ++pos_;
    if (pos_ == end_ && !refill()) {
      return ioError_ != 0 ? ReadStatus::kIoError : ReadStatus::kNotANumber;
    }
    c = static_cast<unsigned char>(*pos_);
  }
  if (!isDigit(c)) return ReadStatus::kNotANumber;

  std::uint32_t magnitude = 0;  // modulo 2^32, as the syntax wants
  for (;;) {
    while (pos_ != end_ && isDigit(static_cast<unsigned char>(*pos_))) {
      magnitude = magnitude * 10u + static_cast<std::uint32_t>(*pos_ - '0');
      ++pos_;
    }
    if (pos_ != end_) break;
    if (!refill()) {
      if (ioError_ != 0) return ReadStatus::kIoError;
      break;
    }
  }
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return ReadStatus::kNumber;
}

void NumberReader::takeToken(char* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t n = 0;
  if (sign_ != '\0' && capacity > 1) out[n++] = sign_;
  while (n + 1 < capacity) {
    if (pos_ == end_ && !refill()) break;
    const unsigned char c = static_cast<unsigned char>(*pos_);
    if (isSpace(c)) break;
    out[n++] = (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    ++pos_;
  }
  out[n] = '\0';
}

}  // namespace checker
