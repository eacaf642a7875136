#include "validate.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "constraints.h"

namespace validator {

namespace {

// Reads the test one byte at a time through a buffer, keeping the line and column of the next
// byte for messages.
class Scanner {
 public:
  static constexpr int kEnd = -1;  // what peek() returns at the end of the input

  explicit Scanner(checker::ByteSource& source) : source_(source) {}

  /// The next byte (0..255), or kEnd; kEnd after a failed read too, with `ioError()` set.
  int peek() {
    if (pos_ == filled_ && !refill()) return kEnd;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  void skip() {
    ++pos_;
    ++column_;
  }
  void newLine() {
    ++line_;
    column_ = 1;
  }

  std::uint64_t line() const { return line_; }
  std::uint64_t column() const { return column_; }
  int ioError() const { return ioError_; }

 private:
  bool refill() {
    if (ended_) return false;
    for (;;) {
      const std::ptrdiff_t got = source_.read(std::span<char>(buffer_));
      if (got > 0) {
        pos_ = 0;
        filled_ = static_cast<std::size_t>(got);
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ioError_ = errno;
      ended_ = true;
      return false;
    }
  }

  checker::ByteSource& source_;
  std::array<char, std::size_t{1} << 16> buffer_{};
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  int ioError_ = 0;
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
};

// A byte as a message shows it: printable ASCII in quotes, the usual suspects by name, any
// other byte in hex.
struct ByteName {
  char text[24];
  explicit ByteName(int byte) {
    switch (byte) {
      case Scanner::kEnd:
        std::snprintf(text, sizeof text, "the end of the file");
        return;
      case '\r':
        std::snprintf(text, sizeof text, "CR");
        return;
      case '\n':
        std::snprintf(text, sizeof text, "LF");
        return;
      case '\t':
        std::snprintf(text, sizeof text, "a tab");
        return;
      case ' ':
        std::snprintf(text, sizeof text, "a blank");
        return;
      default:
        if (byte > ' ' && byte < 0x7f) {
          std::snprintf(text, sizeof text, "'%c'", byte);
        } else {
          std::snprintf(text, sizeof text, "byte 0x%02x", static_cast<unsigned>(byte));
        }
    }
  }
};

bool isDigit(int byte) { return static_cast<unsigned>(byte - '0') <= 9u; }

class Validator {
 public:
  Validator(checker::ByteSource& source, int subtask)
      : in_(source), subtask_(subtask), limits_(constraintOf(subtask)) {}

  Validation run() {
    check();
    if (result_.status != Validation::Status::kValid && in_.ioError() != 0) {
      result_.status = Validation::Status::kReadFailed;
      result_.reason = std::string("read failed: ") + std::strerror(in_.ioError());
    }
    return std::move(result_);
  }

 private:
  // The layout, item by item; it stops at the first broken rule, whose reason is recorded.
  void check() {
    std::int64_t bankCount = 0;
    const std::uint64_t countColumn = in_.column();
    if (!number("the bank count", 1, kMaxBankCount, bankCount)) return;
    if (bankCount > limits_.maxBankCount) {
      return (void)failAt(countColumn, "the bank count %lld is beyond subtask %d's limit of %d",
                          static_cast<long long>(bankCount), subtask_, limits_.maxBankCount);
    }
    if (!lineEnd()) return;
    owes_.assign(static_cast<std::size_t>(bankCount) + 1, 0);
    owed_.assign(static_cast<std::size_t>(bankCount) + 1, 0);

    for (std::int64_t debt = 1;; ++debt) {
      std::int64_t payer = 0;
      const std::uint64_t payerColumn = in_.column();
      if (!number("the payer", 0, bankCount, payer)) return;
      if (payer == 0) break;
      if (debt > kMaxDebtCount) {
        return (void)failAt(payerColumn, "more than %d debts", kMaxDebtCount);
      }
      if (debt > limits_.maxDebtCount) {
        return (void)failAt(payerColumn, "more than %d debts, subtask %d's limit",
                            limits_.maxDebtCount, subtask_);
      }
      if (!oneWay(payer, owed_, payerColumn)) return;
      std::int64_t payee = 0;
      std::int64_t amount = 0;
      if (!blank()) return;
      const std::uint64_t payeeColumn = in_.column();
      if (!number("the payee", 1, bankCount, payee)) return;
      if (payee == payer) {
        return (void)failAt(payeeColumn, "bank %lld owes itself", static_cast<long long>(payee));
      }
      if (!oneWay(payee, owes_, payeeColumn)) return;
      if (!blank()) return;
      const std::uint64_t amountColumn = in_.column();
      if (!number("the amount", 1, kMaxAmount, amount)) return;
      if (!add(owes_, payer, amount, "owes", amountColumn) ||
          !add(owed_, payee, amount, "is owed", amountColumn) || !lineEnd()) {
        return;
      }
    }

    // The terminator's payer 0 has been read: the rest of its line, then nothing.
    std::int64_t zero = 0;
    if (!blank() || !number("the terminator's payee", 0, 0, zero) || !blank() ||
        !number("the terminator's amount", 0, 0, zero) || !lineEnd()) {
      return;
    }
    if (in_.peek() != Scanner::kEnd) {
      return (void)fail("%s after the terminator", ByteName(in_.peek()).text);
    }
    result_.status = Validation::Status::kValid;
  }

  // A number in min..max, in plain decimal. A number's faults are reported where it begins.
  bool number(const char* what, std::int64_t min, std::int64_t max, std::int64_t& value) {
    const std::uint64_t column = in_.column();
    if (!isDigit(in_.peek())) {
      return fail("%s: expected a digit, found %s", what, ByteName(in_.peek()).text);
    }
    const bool leadingZero = in_.peek() == '0';
    value = 0;
    int digits = 0;
    // More digits than any limit has, and few enough for 64 bits.
    constexpr int kMaxDigits = 11;
    for (; isDigit(in_.peek()); ++digits) {
      if (digits == kMaxDigits) {
        return failAt(column, "%s has more digits than %lld", what, static_cast<long long>(max));
      }
      value = value * 10 + (in_.peek() - '0');
      in_.skip();
    }
    if (leadingZero && digits > 1) return failAt(column, "%s has a leading zero", what);
    if (value < min || value > max) {
      return failAt(column, "%s %lld is not in %lld..%lld", what, static_cast<long long>(value),
                    static_cast<long long>(min), static_cast<long long>(max));
    }
    return true;
  }

  bool blank() { return expect(' ', "a blank"); }

  bool lineEnd() {
    if (!expect('\n', "LF")) return false;
    in_.newLine();
    return true;
  }

  bool expect(int byte, const char* name) {
    if (in_.peek() != byte) return fail("expected %s, found %s", name, ByteName(in_.peek()).text);
    in_.skip();
    return true;
  }

  // Adds a debt's amount to a bank's total debts or claims, reporting an excess at the amount.
  bool add(std::vector<std::int64_t>& totals, std::int64_t bank, std::int64_t amount,
           const char* how, std::uint64_t column) {
    std::int64_t& total = totals[static_cast<std::size_t>(bank)];
    total += amount;
    if (total > kMaxBankTotal) {
      return failAt(column, "bank %lld %s more than %lld in all", static_cast<long long>(bank), how,
                    static_cast<long long>(kMaxBankTotal));
    }
    return true;
  }

  // Under a one-way subtask, a bank named in a debt must not have had the other role before:
  // `other` holds what each bank owes so far, or what it is owed.
  bool oneWay(std::int64_t bank, const std::vector<std::int64_t>& other, std::uint64_t column) {
    if (!limits_.oneWay || other[static_cast<std::size_t>(bank)] == 0) return true;
    return failAt(column, "bank %lld both owes and is owed, which subtask %d rules out",
                  static_cast<long long>(bank), subtask_);
  }

  // Records the broken rule, at the next byte or at `column` of this line, and returns false.
  [[gnu::format(printf, 2, 3)]] bool fail(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    record(in_.column(), format, args);
    va_end(args);
    return false;
  }
  [[gnu::format(printf, 3, 4)]] bool failAt(std::uint64_t column, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    record(column, format, args);
    va_end(args);
    return false;
  }
  [[gnu::format(printf, 3, 0)]] void record(std::uint64_t column, const char* format,
                                            std::va_list args) {
    char text[200];
    const int at = std::snprintf(
        text, sizeof text, "line %llu, column %llu: ", static_cast<unsigned long long>(in_.line()),
        static_cast<unsigned long long>(column));
    std::vsnprintf(text + at, sizeof text - static_cast<std::size_t>(at), format, args);
    result_.status = Validation::Status::kInvalid;
    result_.reason = text;
  }

  Scanner in_;
  int subtask_;     // the number of the subtask checked, or kFullLimits
  Subtask limits_;  // its constraint; the full limits for kFullLimits
  Validation result_;
  std::vector<std::int64_t> owes_;  // per bank, the amounts it owes so far
  std::vector<std::int64_t> owed_;  // per bank, the amounts owed to it so far
};

}  // namespace

Validation validateTest(checker::ByteSource& source, int subtask) {
  return Validator(source, subtask).run();
}

}  // namespace validator
