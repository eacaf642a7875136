#ifndef FUZZ_REFERENCE_READER_H_
#define FUZZ_REFERENCE_READER_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "number_reader.h"

namespace fuzz {

// The number syntax read the slow and obvious way, one byte at a time from a string that is
// all there, as the yardstick for the checker's buffered reader. It has no buffer, no refill
// and no fast path; every rule is one line below.
class ReferenceReader {
 public:
  using Status = checker::ReadStatus;

  /// Reads `bytes`, whose source fails at its end with an I/O error when `failsAtEnd`. A byte
  /// 26 ends the input, and a source never gets to fail behind it; but not in `tokens`
  /// (Spelling::kTokens), where a number must be followed by white space or the end.
  ReferenceReader(std::string_view bytes, bool failsAtEnd, bool tokens = false) : tokens_(tokens) {
    const std::size_t stop = tokens ? std::string_view::npos : bytes.find('\x1a');
    data_ = bytes.substr(0, stop);
    failsAtEnd_ = failsAtEnd && stop == std::string_view::npos;
  }

  /// The next number, as NumberReader::readInt defines it; `asWritten`, as
  /// readInt<Valuing::kAsWritten> does.
  Status readInt(std::int32_t& value, bool asWritten = false) {
    sign_ = '\0';
    heldAt_.reset();
    while (pos_ < data_.size() && isSpace(data_[pos_])) ++pos_;
    if (pos_ == data_.size()) return endStatus();

    bool negative = false;
    if (data_[pos_] == '+' || data_[pos_] == '-') {
      sign_ = data_[pos_];
      negative = sign_ == '-';
      ++pos_;
      if (pos_ == data_.size()) return failsAtEnd_ ? Status::kIoError : Status::kNotANumber;
    }
    if (!isDigit(data_[pos_])) return Status::kNotANumber;

    const std::size_t first = pos_;
    std::uint32_t magnitude = 0;
    while (pos_ < data_.size() && isDigit(data_[pos_])) {
      magnitude = magnitude * 10u + static_cast<std::uint32_t>(data_[pos_] - '0');
      ++pos_;
    }
    // A number that runs up to the end is only known to be complete once the end is seen.
    if (pos_ == data_.size() && failsAtEnd_) return Status::kIoError;
    const std::size_t start = first - (sign_ != '\0' ? 1 : 0);
    // A token runs up to white space: a number touching any other byte is none, and the token
    // is taken from where it began.
    if (tokens_ && pos_ < data_.size() && !isSpace(data_[pos_])) {
      held_ = std::string(data_.substr(start, pos_ - start));
      heldAt_ = start;
      heldIsToken_ = true;
      return Status::kNotANumber;
    }
    if (asWritten) {
      // As written: the digits without their leading zeros, held against the bounds' digits.
      std::string_view digits = data_.substr(first, pos_ - first);
      while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
      const std::string_view bound = negative ? "2147483648" : "2147483647";
      if (digits.size() > bound.size() || (digits.size() == bound.size() && digits > bound)) {
        // Quoted by its value's digits, never by a '+' or leading zeros.
        held_ = (negative ? "-" : "") + std::string(digits);
        heldAt_ = start;
        heldIsToken_ = false;
        return Status::kOutOfRange;
      }
    }
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return Status::kNumber;
  }

  /// Three numbers in a row; the status of the first that was not read, those before it
  /// stored, and in `stored` how many were.
  Status readThree(std::int32_t& first, std::int32_t& second, std::int32_t& third, int& stored,
                   bool asWritten = false) {
    stored = 0;
    for (std::int32_t* value : {&first, &second, &third}) {
      if (const Status status = readInt(*value, asWritten); status != Status::kNumber) {
        return status;
      }
      ++stored;
    }
    return Status::kNumber;
  }
  Status readThree(std::int32_t& first, std::int32_t& second, std::int32_t& third) {
    int stored = 0;
    return readThree(first, second, third, stored);
  }

  /// White space up to the end, as NumberReader::readEnd defines it: kEnd there, kNotANumber
  /// at any other byte, which stays unread.
  Status readEnd() {
    sign_ = '\0';
    heldAt_.reset();
    while (pos_ < data_.size() && isSpace(data_[pos_])) ++pos_;
    if (pos_ == data_.size()) return endStatus();
    return Status::kNotANumber;
  }

  std::uint64_t offset() const { return pos_; }
  /// Where the token of the last failed read begins; after kOutOfRange, or a number that
  /// touches the byte after it, where the number did.
  std::uint64_t tokenOffset() const { return heldAt_ ? *heldAt_ : pos_ - (sign_ != '\0' ? 1 : 0); }

  /// The token that stopped the last read, as NumberReader::takeToken writes it.
  std::string takeToken(std::size_t capacity) {
    std::string token;
    if (capacity == 0) return token;
    if (heldAt_ && !heldIsToken_) return held_.substr(0, capacity - 1);
    if (heldAt_) {
      token = held_.substr(0, capacity - 1);
    } else if (sign_ != '\0' && capacity > 1) {
      token += sign_;
    }
    while (token.size() + 1 < capacity && pos_ < data_.size() && !isSpace(data_[pos_])) {
      const unsigned char c = static_cast<unsigned char>(data_[pos_++]);
      token += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return token;
  }

 private:
  static bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  Status endStatus() const { return failsAtEnd_ ? Status::kIoError : Status::kEnd; }

  std::string_view data_;
  bool tokens_ = false;
  bool failsAtEnd_ = false;
  std::string held_;                     // the number that was out of range, or the token's start
  std::optional<std::uint64_t> heldAt_;  // where it began, after kOutOfRange or such a token
  bool heldIsToken_ = false;             // held_ begins a token that goes on at pos_
  std::size_t pos_ = 0;
  char sign_ = '\0';
};

}  // namespace fuzz

#endif  // FUZZ_REFERENCE_READER_H_
