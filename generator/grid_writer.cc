#include "grid_writer.h"

#include <charconv>
#include <string_view>

namespace generator {

namespace {

// Moving one row down the grid adds this to a bank number.
constexpr int32_t kRowStride = 50;
// From the top bank of a column to its bottom bank: (kGridSide - 1) rows of kRowStride.
constexpr int32_t kTopToBottom = 2450;
// An amount is a draw reduced modulo this, plus one. A draw never exceeds 32767, so amounts
// lie in 1..32768.
constexpr uint32_t kAmountModulus = 100000;

// Appends text to the caller's buffer. kMaxGridTestBytes bounds everything writeGridTest puts
// into it, so no append needs a check of its own.
class Appender {
 public:
  explicit Appender(std::span<char> out)
      : begin_(out.data()), next_(begin_), end_(begin_ + out.size()) {}

  void text(std::string_view bytes) {
    for (char c : bytes) *next_++ = c;
  }
  void number(int32_t value) { next_ = std::to_chars(next_, end_, value).ptr; }
  // Lines end in CR LF whatever the platform: the file is written byte for byte.
  void endLine() { text("\r\n"); }

  std::size_t size() const { return static_cast<std::size_t>(next_ - begin_); }

 private:
  char* begin_;
  char* next_;
  char* end_;
};

void writeDebt(Appender& out, RandomSource& random, int32_t payer, int32_t payee) {
  const auto amount = static_cast<int32_t>(random.draw() % kAmountModulus + 1);
  out.number(payer);
  out.text(" ");
  out.number(payee);
  out.text(" ");
  out.number(amount);
  out.endLine();
}

}  // namespace

std::size_t writeGridTest(RandomSource& random, std::span<char, kMaxGridTestBytes> out) {
  Appender appender(out);
  appender.number(kBankCount);
  appender.endLine();

  // Each row is a cycle: every bank owes its right-hand neighbour, the last one owes the first.
  for (int32_t i = 1; i <= kGridSide; ++i) {
    const int32_t base = (i - 1) * kRowStride;
    for (int32_t j = 1; j < kGridSide; ++j) writeDebt(appender, random, base + j, base + j + 1);
    writeDebt(appender, random, i * kRowStride, base + 1);
  }

  // Each column is a cycle: every bank owes the bank below, the bottom one owes the top one.
  for (int32_t j = 1; j <= kGridSide; ++j) {
    for (int32_t i = 1; i < kGridSide; ++i) {
      writeDebt(appender, random, j + (i - 1) * kRowStride, j + i * kRowStride);
    }
    writeDebt(appender, random, j + kTopToBottom, j);
  }

  appender.text("0 0 0");
  appender.endLine();
  return appender.size();
}

}  // namespace generator
