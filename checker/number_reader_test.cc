#include "number_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace checker {
namespace {

using namespace std::string_literals;

// What reading a whole input number by number gives: the numbers, then the status of the
// first read that found none, and the offset at which that read stopped.
struct Reading {
  std::vector<std::int32_t> numbers;
  ReadStatus stop = ReadStatus::kNumber;
  std::uint64_t stopOffset = 0;

  bool operator==(const Reading&) const = default;
};

Reading readAll(ByteSource& source) {
  NumberReader reader(source);
  Reading result;
  std::int32_t value = 12345;
  for (;;) {
    const ReadStatus status = reader.readInt(value);
    if (status != ReadStatus::kNumber) {
      result.stop = status;
      result.stopOffset = reader.offset();
      return result;
    }
    result.numbers.push_back(value);
  }
}

std::ostream& operator<<(std::ostream& os, const Reading& r) {
  for (std::int32_t n : r.numbers) os << n << ' ';
  return os << "| stop " << static_cast<int>(r.stop) << " at " << r.stopOffset;
}

constexpr ReadStatus kEnd = ReadStatus::kEnd;
constexpr ReadStatus kBad = ReadStatus::kNotANumber;
constexpr std::int32_t kMin = -2147483647 - 1;

struct Case {
  std::string input;
  std::vector<std::int32_t> numbers;
  ReadStatus stop;
  std::uint64_t stopOffset;
};

// clang-format off
const Case kCases[] = {
  // input                  numbers          stop  offset   why it matters
  {"",                      {},              kEnd, 0},   // nothing at all
  {" \t\n\v\f\r",           {},              kEnd, 6},   // every white-space byte, then the end
  {"7",                     {7},             kEnd, 1},   // a number that ends the file
  {"007",                   {7},             kEnd, 3},   // leading zeros change nothing
  {"+7 -7",                 {7, -7},         kEnd, 5},   // both signs
  {"2-5",                   {2, -5},         kEnd, 3},   // a sign needs no white space before it
  {"1+2",                   {1, 2},          kEnd, 3},
  {"-0",                    {0},             kEnd, 2},
  {"4294967306",            {10},            kEnd, 10},  // 2^32 + 10: taken modulo 2^32
  {"2147483648",            {kMin},          kEnd, 10},  // 2^31 wraps to the most negative value
  {"-2147483648",           {kMin},          kEnd, 11},
  {"4294967295",            {-1},            kEnd, 10},
  {"99999999999999999999",  {1661992959},    kEnd, 20},  // far beyond 64 bits, still no error
  {"1\r\n2\r\n",            {1, 2},          kEnd, 6},   // CR LF line ends
  {"1\r2",                  {1, 2},          kEnd, 3},   // a CR alone is white space too
  {"1\x1a" "2",             {1},             kEnd, 1},   // byte 26 ends the file
  {"\x1a" "5",              {},              kEnd, 0},
  {"12\x1a",                {12},            kEnd, 2},
  {"+-5",                   {},              kBad, 1},   // the sign is taken, the '-' stops it
  {"- 5",                   {},              kBad, 1},   // a sign must touch its digit
  {"-a",                    {},              kBad, 1},   // a sign before a letter
  {"5-",                    {5},             kBad, 2},   // a sign at the very end
  {"1 2 3 x 4",             {1, 2, 3},       kBad, 6},   // a letter stops every later read
  {"1\0" "2"s,              {1},             kBad, 1},   // NUL is not white space
  {"\xff",                  {},              kBad, 0},
};
// clang-format on

TEST(NumberReader, ReadsBySyntaxWhereverThePiecesBreak) {
  for (const Case& c : kCases) {
    const Reading expected{c.numbers, c.stop, c.stopOffset};
    for (std::size_t piece :
         {MemorySource::kWhole, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      MemorySource source(c.input, piece);
      EXPECT_EQ(readAll(source), expected) << "input \"" << c.input << "\", pieces of " << piece;
    }
  }
}

TEST(NumberReader, NumbersLongerThanTheBuffer) {
  const std::size_t length = 1'000'000;
  ASSERT_GT(length, NumberReader::kBufferSize);
  struct {
    std::string input;
    std::int32_t value;
  } const cases[] = {
      {std::string(length, '9'), -1},         // (10^n - 1) mod 2^32 = 2^32 - 1
      {std::string(length, '0') + "42", 42},  // a million leading zeros
      {"-" + std::string(length - 1, '0') + "1", -1},
  };
  for (const auto& c : cases) {
    MemorySource source(c.input);
    const Reading r = readAll(source);
    EXPECT_EQ(r.numbers, std::vector<std::int32_t>{c.value});
    EXPECT_EQ(r.stop, kEnd);
    EXPECT_EQ(r.stopOffset, c.input.size());
  }
}

TEST(NumberReader, FailedReadLeavesTheValueAlone) {
  MemorySource source("x");
  NumberReader reader(source);
  std::int32_t value = 77;
  EXPECT_EQ(reader.readInt(value), kBad);
  EXPECT_EQ(value, 77);
}

TEST(NumberReader, TokenOfAFailedReadStartsAtItsSign) {
  MemorySource source("12  -x@#\xc3\xa9 next");
  NumberReader reader(source);
  std::int32_t value = 0;
  ASSERT_EQ(reader.readInt(value), ReadStatus::kNumber);
  ASSERT_EQ(reader.readInt(value), kBad);
  EXPECT_EQ(reader.tokenOffset(), 4u);
  char token[8];
  reader.takeToken(token, sizeof token);
  EXPECT_STREQ(token, "-x@#??");
}

TEST(NumberReader, TokenIsCutToTheRoomGiven) {
  const std::string input(100, 'z');
  MemorySource source(input, 3);
  NumberReader reader(source);
  std::int32_t value = 0;
  ASSERT_EQ(reader.readInt(value), kBad);
  char token[31];
  reader.takeToken(token, sizeof token);
  EXPECT_EQ(std::string(token), std::string(30, 'z'));
}

// Gives its bytes, then fails as a broken disk would.
class FailingSource final : public ByteSource {
 public:
  explicit FailingSource(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t read(std::span<char> into) override {
    if (bytes_.empty()) {
      errno = EIO;
      return -1;
    }
    const std::size_t n = std::min(bytes_.size(), into.size());
    bytes_.copy(into.data(), n);
    bytes_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view bytes_;
};

TEST(NumberReader, IoErrorIsNotTheEnd) {
  struct {
    std::string input;
    std::vector<std::int32_t> numbers;
  } const cases[] = {
      {"", {}},          // fails at once
      {"1 2 ", {1, 2}},  // fails between numbers
      {"1 23", {1}},     // fails inside a number: it may go on, so it is not taken
      {"1 -", {1}},      // fails after a sign
  };
  for (const auto& c : cases) {
    FailingSource source(c.input);
    const Reading r = readAll(source);
    EXPECT_EQ(r.numbers, c.numbers) << c.input;
    EXPECT_EQ(r.stop, ReadStatus::kIoError) << c.input;
  }
}

}  // namespace
}  // namespace checker
