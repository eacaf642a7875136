#include "number_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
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

Reading readAll(ByteSource& source, Spelling spelling = Spelling::kTextFile) {
  NumberReader reader(source, spelling);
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

// Spelled as tokens, a number must be followed by white space or the end, and a byte 26 is no
// end: a read that finds a number touching another byte fails where the number began, the
// whole token quoted, and leaves the byte it touches as the next unread.
TEST(NumberReader, TokensAreSeparatedByWhiteSpace) {
  struct {
    std::string input;
    std::vector<std::int32_t> numbers;
    ReadStatus stop;
    std::uint64_t stopOffset;
    std::uint64_t tokenAt;  // after kNotANumber
    std::string token;
  } const cases[] = {
      // input                  numbers       stop  offset at  token
      {"1\t2\n3\v4\f5\r\n6 -7 +8", {1, 2, 3, 4, 5, 6, -7, 8}, kEnd, 18, 0, ""},  // every white space
      {"007 -0",                {7, 0},       kEnd, 6,  0, ""},
      {"2-5",                   {},           kBad, 1,  0, "2-5"},  // a sign touching a number
      {"1 2+10 3",              {1},          kBad, 3,  2, "2+10"},
      {"10x",                   {},           kBad, 2,  0, "10x"},
      {"+10x9",                 {},           kBad, 3,  0, "+10x9"},
      {"1 2\x1a" "3",           {1},          kBad, 3,  2, "2?3"},  // byte 26 is a byte
      {"\x1a" "5",              {},           kBad, 0,  0, "?5"},
      {"7 \x1a",                {7},          kBad, 2,  2, "?"},
      {"5-",                    {},           kBad, 1,  0, "5-"},
      {"- 5",                   {},           kBad, 1,  0, "-"},  // as in a text file
      {"1 2 x 4",               {1, 2},       kBad, 4,  4, "x"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{2}}) {
      SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\", pieces of " << piece);
      MemorySource source(c.input, piece);
      EXPECT_EQ(readAll(source, Spelling::kTokens),
                (Reading{c.numbers, c.stop, c.stopOffset}));
      if (c.stop != kBad) continue;
      MemorySource again(c.input, piece);
      NumberReader reader(again, Spelling::kTokens);
      std::int32_t value = 0;
      while (reader.readInt<Valuing::kAsWritten>(value) == ReadStatus::kNumber) {
      }
      EXPECT_EQ(reader.tokenOffset(), c.tokenAt);
      char token[30];
      reader.takeToken(token, sizeof token);
      EXPECT_EQ(std::string(token), c.token);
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

// Read as written, a number outside -2^31..2^31 - 1 is out of range, whatever its digits, and
// its token (cut to the room given) is its value's digits: no '+', no leading zeros, which
// would make it read as a small number.
TEST(NumberReader, AsWrittenANumberOutOfRangeIsNoValue) {
  constexpr ReadStatus kOut = ReadStatus::kOutOfRange;
  struct {
    std::string input;
    std::vector<std::int32_t> numbers;
    ReadStatus stop;
    std::uint64_t tokenAt;  // after kOutOfRange
    std::string token;
  } const cases[] = {
      // input                           numbers         stop  at  token
      {"2147483647 -2147483648",         {2147483647, kMin}, kEnd, 0, ""},  // the bounds
      {"2147483648",                     {},             kOut, 0, "2147483648"},
      {"-2147483649",                    {},             kOut, 0, "-2147483649"},
      {"1 +4294967306 2",                {1},            kOut, 2, "4294967306"},  // no wrap
      {"18446744073709551626",           {},             kOut, 0, "18446744073709551626"},  // nor at 2^64
      {"0000000000000000000000000042 7", {42, 7},        kEnd, 0, ""},  // leading zeros
      {"-00000000000000000000000000000", {0},            kEnd, 0, ""},
      {"12345678 123456789 1234567890",  {12345678, 123456789, 1234567890}, kEnd, 0, ""},
      {"99999999999999999999999999999999999999", {},     kOut, 0, "99999999999999999999999999999"},
      {"+00000000000000000000000000000000000005000000000", {}, kOut, 0, "5000000000"},
      {"-" + std::string(40, '0') + "2147483649", {},   kOut, 0, "-2147483649"},
      {"5 x",                            {5},            kBad, 0, "x"},  // the rest as before
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{4}}) {
      SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\", pieces of " << piece);
      MemorySource source(c.input, piece);
      NumberReader reader(source);
      std::vector<std::int32_t> numbers;
      std::int32_t value = 0;
      ReadStatus status;
      while ((status = reader.readInt<Valuing::kAsWritten>(value)) == ReadStatus::kNumber) {
        numbers.push_back(value);
      }
      EXPECT_EQ(numbers, c.numbers);
      EXPECT_EQ(status, c.stop);
      if (status == kEnd) continue;
      if (status == kOut) {
        EXPECT_EQ(reader.tokenOffset(), c.tokenAt);
      }
      char token[30];
      reader.takeToken(token, sizeof token);
      EXPECT_EQ(std::string(token), c.token);
    }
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

TEST(NumberReader, NothingBehindAByte26IsRead) {
  // The source fails when it is read after its bytes: a reader that looked for more behind the
  // byte 26 would end with an I/O error instead of the end.
  std::string lines;
  for (int i = 1; lines.size() < 200; ++i) lines += std::to_string(i) + " ";
  const std::string inputs[] = {
      "\x1a", "1 2\x1a", "1 2\x1a" "3", "7\x1a\n", lines + "\x1a" + lines, lines + "12\x1a",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::Message() << input.size() << " bytes");
    FailingSource ones(input);
    const Reading r = readAll(ones);
    EXPECT_EQ(r.stop, ReadStatus::kEnd);
    EXPECT_EQ(r.stopOffset, input.find('\x1a'));
    FailingSource threes(input);
    NumberReader reader(threes);
    std::int32_t v[3];
    ReadStatus status;
    while ((status = reader.readThree(v[0], v[1], v[2])) == ReadStatus::kNumber) {
    }
    EXPECT_EQ(status, ReadStatus::kEnd);
    EXPECT_EQ(reader.readEnd(), ReadStatus::kEnd);
  }
}

// The fast path against the plain path. A source that hands out fewer than kFastPathBytes bytes
// per piece keeps the reader on the plain path, byte by byte; the same bytes in larger pieces
// let it take the fast path wherever it can. Both must read the same.

constexpr std::size_t kPlainPieces = NumberReader::kFastPathBytes - 1;
static_assert(kPlainPieces >= 1);

// What a reading shows, read by read: after each read its status, the values of the numbers it
// reads into (kept from read to read, as the judge keeps its triple) and the offset it left;
// after the first read that returned anything but kNumber the reading stops, noting where the
// token began and what it held if it was not a number.
struct Trace {
  struct Step {
    ReadStatus status;
    std::int32_t values[3];
    std::uint64_t offset;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps;
  std::uint64_t tokenOffset = 0;
  std::string token;
  bool operator==(const Trace&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Trace& t) {
  os << t.steps.size() << " reads:";
  for (const Trace::Step& s : t.steps) {
    os << " [" << static_cast<int>(s.status) << ' ' << s.values[0] << ' ' << s.values[1] << ' '
       << s.values[2] << " @" << s.offset << ']';
  }
  return os << " token @" << t.tokenOffset << " \"" << t.token << '"';
}

enum class Reads {
  kOne,         // readInt
  kThree,       // readThree
  kThreeByOne,  // three readInt in a row, as readThree promises to read
  kTriples,     // readTriples, handed one triple at a time
};

Trace trace(std::string_view input, std::size_t piece, Reads reads, Spelling spelling) {
  MemorySource source(input, piece);
  NumberReader reader(source, spelling);
  Trace t;
  t.steps.reserve(input.size() / 2);
  Trace::Step step{ReadStatus::kNumber, {-7, -7, -7}, 0};
  while (step.status == ReadStatus::kNumber) {
    std::int32_t* v = step.values;
    switch (reads) {
      case Reads::kOne:
        step.status = reader.readInt(v[0]);
        break;
      case Reads::kThree:
        step.status = reader.readThree(v[0], v[1], v[2]);
        break;
      case Reads::kTriples: {
        std::int32_t partial[3] = {v[0], v[1], v[2]};
        int stored = 0;
        step.status = reader.readTriples(
            [&](std::int32_t first, std::int32_t second, std::int32_t third) {
              v[0] = first;
              v[1] = second;
              v[2] = third;
              return false;
            },
            partial, stored);
        for (int i = 0; i < 3 && i < stored; ++i) v[i] = partial[i];
        break;
      }
      case Reads::kThreeByOne:
        step.status = reader.readInt(v[0]);
        if (step.status == ReadStatus::kNumber) step.status = reader.readInt(v[1]);
        if (step.status == ReadStatus::kNumber) step.status = reader.readInt(v[2]);
        break;
    }
    step.offset = reader.offset();
    t.steps.push_back(step);
  }
  if (step.status == ReadStatus::kNotANumber) {
    t.tokenOffset = reader.tokenOffset();
    char token[40];
    reader.takeToken(token, sizeof token);
    t.token = token;
  }
  return t;
}

// Reads `input` in pieces of each size, one number at a time and three at a time, and expects
// what the plain path reads; in either spelling.
void expectLikePlain(std::string_view input, std::initializer_list<std::size_t> pieces,
                     const std::string& what) {
  for (const Spelling spelling : {Spelling::kTextFile, Spelling::kTokens}) {
    const char* const spelled = spelling == Spelling::kTokens ? ", as tokens" : "";
    const Trace one = trace(input, kPlainPieces, Reads::kOne, spelling);
    const Trace three = trace(input, kPlainPieces, Reads::kThreeByOne, spelling);
    for (std::size_t piece : pieces) {
      ASSERT_EQ(trace(input, piece, Reads::kOne, spelling), one)
          << what << spelled << ", pieces of " << piece;
      ASSERT_EQ(trace(input, piece, Reads::kThree, spelling), three)
          << what << spelled << ", pieces of " << piece;
      ASSERT_EQ(trace(input, piece, Reads::kTriples, spelling), three)
          << what << spelled << ", pieces of " << piece;
    }
  }
}

// Numbers of a few digits each, on lines of three, of exactly `size` bytes (up to a little more
// than the buffer) and ending in white space.
std::string numberLines(std::size_t size) {
  static const std::string lines = [] {
    std::string s;
    for (int i = 0; s.size() < NumberReader::kBufferSize + 1000; ++i) {
      s += std::to_string(i * 7919 % 100000) + (i % 3 == 2 ? "\r\n" : " ");
    }
    return s;
  }();
  std::string s = lines.substr(0, size);
  if (!s.empty()) s.back() = ' ';
  return s;
}

// How many numbers `text` holds, which reads as numbers up to its end.
int numberCount(const std::string& text) {
  MemorySource source(text);
  return static_cast<int>(readAll(source).numbers.size());
}

TEST(NumberReader, ReadEndSkipsWhiteSpaceToTheEndOrTheNextByte) {
  const std::string lines = numberLines(3000);
  struct EndCase {
    std::string input;
    int numbers;  // read first, three at a time while three are left
    ReadStatus status;
    std::uint64_t offset;
    const char* token;  // taken after kNotANumber
  };
  // clang-format off
  const EndCase cases[] = {
    // input                            numbers               status  offset  token
    {"",                                0,                    kEnd,   0,      ""},
    {"1 2 3 \t\r\n\v\f",                3,                    kEnd,   11,     ""},  // every white space
    {"1 2 3",                           3,                    kEnd,   5,      ""},  // ends in a number
    {"1 2 3 \x1a x",                    3,                    kEnd,   6,      ""},  // byte 26 ends it
    {"1 2 3\r\nhello",                  3,                    kBad,   7,      "hello"},
    {"1 2 3 42",                        3,                    kBad,   6,      "42"},  // a number counts
    {"1 2 3  +7",                       3,                    kBad,   7,      "+7"},  // its sign once
    {"1 -",                             1,                    kBad,   2,      "-"},
    {"1 2 3 \0"s,                       3,                    kBad,   6,      "?"},
    {std::string(200, ' ') + "x",       0,                    kBad,   200,    "x"},  // past a block
    {lines + "end",                     numberCount(lines),   kBad,   3000,   "end"},  // after the fast path
    {lines,                             numberCount(lines),   kEnd,   3000,   ""},
  };
  // clang-format on
  for (const EndCase& c : cases) {
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40) << "\", pieces of "
                                      << piece);
      MemorySource source(c.input, piece);
      NumberReader reader(source);
      std::int32_t v[3];
      for (int left = c.numbers; left > 0; left -= left >= 3 ? 3 : 1) {
        ASSERT_EQ(left >= 3 ? reader.readThree(v[0], v[1], v[2]) : reader.readInt(v[0]),
                  ReadStatus::kNumber);
      }
      EXPECT_EQ(reader.readEnd(), c.status);
      EXPECT_EQ(reader.offset(), c.offset);
      if (c.status == kBad) {
        EXPECT_EQ(reader.tokenOffset(), c.offset);
        char token[31];
        reader.takeToken(token, sizeof token);
        EXPECT_STREQ(token, c.token);
      }
    }
  }
}

TEST(NumberReader, ReadEndReportsAFailedRead) {
  FailingSource source("1 2 3 ");
  NumberReader reader(source);
  std::int32_t v = 0;
  ASSERT_EQ(reader.readThree(v, v, v), ReadStatus::kNumber);
  EXPECT_EQ(reader.readEnd(), ReadStatus::kIoError);
  EXPECT_EQ(reader.ioError(), EIO);
}

TEST(NumberReaderFastPath, EveryLengthAtEveryOffsetAroundTheBufferEnd) {
  // Numbers of one length, one byte apart, from a little before the end of the first fill to a
  // little after it, behind a run of short numbers that keeps the fast path going; shifted by
  // each of `length + 1` offsets, one of them starts at each place.
  constexpr std::size_t kFill = NumberReader::kBufferSize;
  for (std::size_t length = 1; length <= 17; ++length) {
    for (std::size_t shift = 0; shift <= length; ++shift) {
      std::string input = numberLines(kFill - 88 + shift);
      for (int i = 0; input.size() < kFill + 16; ++i) {
        for (std::size_t d = 0; d < length; ++d) input += static_cast<char>('1' + (shift + d) % 9);
        input += i % 2 == 0 ? ' ' : '\n';
      }
      input += numberLines(200);
      expectLikePlain(input, {MemorySource::kWhole},
                      std::to_string(length) + " digits, shifted by " + std::to_string(shift));
    }
  }
}

TEST(NumberReaderFastPath, EveryLengthAtEveryOffsetInItsPieces) {
  // The same inside small fills: the end of each piece falls at every place in and around the
  // number, and every place of the number in a classified block is met.
  for (std::size_t length = 1; length <= 17; ++length) {
    for (std::size_t at = 0; at < 160; ++at) {
      std::string input = numberLines(at);
      for (std::size_t d = 0; d < length; ++d) input += static_cast<char>('9' - (at + d) % 10);
      input += ' ';
      input += numberLines(300);
      expectLikePlain(input, {72, 73, 100, 137, MemorySource::kWhole},
                      std::to_string(length) + " digits at " + std::to_string(at));
    }
  }
}

TEST(NumberReaderFastPath, UnusualBytesSplitAcrossARefill) {
  // Each token at each place in a block, with a refill falling before it, inside it or after it.
  // clang-format off
  const std::string tokens[] = {
      "\r\n", "-5", "+5", "-2147483648", "\x1a" "99", "12345678", "123456789", "4294967306",
      "00000042", "7-3", " \t\v\f\r\n ", "5x", "- 5", std::string("3\0" "4", 3),
  };
  // clang-format on
  for (const std::string& token : tokens) {
    for (std::size_t at = 72; at < 72 + 72; ++at) {
      const std::string input = numberLines(at) + token + " " + numberLines(200);
      for (std::size_t cut = 0; cut <= token.size(); ++cut) {
        expectLikePlain(input, {at + cut}, "\"" + token + "\" at " + std::to_string(at));
      }
    }
  }
}

TEST(NumberReaderFastPath, RandomInputs) {
  // Streams of tokens of every kind, mostly the numbers and white space that the fast path
  // takes, with signs and long numbers among them, which it leaves to the plain path; tokens
  // run together freely ("7" then "-1" is "7-1"). In every fourth stream, now and then a token
  // that ends the reading.
  struct Token {
    std::string bytes;
    int weight;
    bool endsReading;
  };
  // clang-format off
  const Token tokens[] = {
      // bytes              weight  ends the reading
      {"0",                 4,      false},
      {"7",                 8,      false},
      {"42",                8,      false},
      {"930",               8,      false},
      {"30000",             8,      false},
      {"123456",            6,      false},
      {"99999999",          2,      false},
      {"123456789",         1,      false},
      {"4294967306",        1,      false},
      {"-1",                1,      false},
      {"+8",                1,      false},
      {"00012",             1,      false},
      {" ",                 40,     false},
      {"\r\n",              15,     false},
      {"\n",                4,      false},
      {"\t",                2,      false},
      {"\v\f\r",            1,      false},
      {std::string(70, ' '), 1,     false},
      {"-",                 1,      true},
      {"+",                 1,      true},
      {"x",                 1,      true},
      {"\x1a",              1,      true},
      {std::string(1, '\0'), 1,     true},
      {"\xff",              1,      true},
  };
  // clang-format on
  std::vector<int> weights;
  for (const Token& t : tokens) weights.push_back(t.weight);
  std::mt19937 random(20240601);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  for (int round = 0; round < 400; ++round) {
    std::string input;
    while (input.size() < 2000) {
      const Token& t = tokens[pick(random)];
      if (t.endsReading && (round % 4 != 0 || random() % 16 != 0)) continue;
      input += t.bytes;
    }
    expectLikePlain(input, {72, 100, 257, MemorySource::kWhole}, "round " + std::to_string(round));
  }
}

TEST(NumberReaderFastPath, SignedNumbersAtEveryPlace) {
  // Every number with a sign, in lines as a test or an answer has them, and numbers that run
  // together by their signs ("7-3+2"): a sign at every place of a block and around a refill.
  for (const char* separator : {" ", ""}) {
    std::string input;
    for (int i = 0; input.size() < 3000; ++i) {
      input += i % 4 == 1 ? '-' : '+';
      input += std::to_string(i * 7919 % 100000);
      input += i % 3 == 2 ? "\r\n" : separator;
    }
    expectLikePlain(input, {72, 100, 257, MemorySource::kWhole},
                    std::string("signs, separated by \"") + separator + "\"");
  }
}

TEST(NumberReader, ReadThreeSaysHowManyItStored) {
  const std::string lines = numberLines(3000);  // read on the fast path first
  struct StoredCase {
    std::string input;
    ReadStatus status;
    int stored;
  };
  // clang-format off
  const StoredCase cases[] = {
    // input              status  stored
    {"1 2 3",             ReadStatus::kNumber, 3},
    {"",                  kEnd,   0},
    {"1",                 kEnd,   1},
    {"1 2",               kEnd,   2},
    {"x",                 kBad,   0},
    {"1 -",               kBad,   1},
    {"1 2 +x",            kBad,   2},
  };
  // clang-format on
  for (const StoredCase& c : cases) {
    for (const std::string& front : {std::string(), lines}) {
      SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\" behind " << front.size()
                                      << " bytes");
      const std::string input = front + c.input;
      MemorySource source(input);
      NumberReader reader(source);
      std::int32_t v[3];
      for (int n = numberCount(front); n > 0; --n) {
        ASSERT_EQ(reader.readInt(v[0]), ReadStatus::kNumber);
      }
      int stored = -1;
      EXPECT_EQ(reader.readThree(v[0], v[1], v[2], stored), c.status);
      EXPECT_EQ(stored, c.stored);
    }
  }
}

TEST(NumberReaderFastPath, LongerThanTheBuffer) {
  // Numbers, then one number longer than the buffer, then numbers again.
  const std::string input = numberLines(5000) + std::string(NumberReader::kBufferSize + 10, '3') +
                            " " + numberLines(5000);
  expectLikePlain(input, {MemorySource::kWhole, 4096}, "a number longer than the buffer");
}

// Which bytes are white space, digits, signs and minus signs, byte by byte.
fast::ByteClasses classesOf(const char* p) {
  fast::ByteClasses c{0, 0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) c.space |= std::uint64_t{1} << i;
    if (byte >= '0' && byte <= '9') c.digit |= std::uint64_t{1} << i;
    if (byte == '+' || byte == '-') c.sign |= std::uint64_t{1} << i;
    if (byte == '-') c.minus |= std::uint64_t{1} << i;
  }
  return c;
}

TEST(NumberReaderFastPath, ClassifiersKnowEveryByteAtEveryPlace) {
  std::vector<std::pair<const char*, fast::ByteClasses (*)(const char*)>> classifiers = {
      {"classify", fast::classify}, {"swar", fast::classifySwar}};
#if defined(__SSE2__)
  classifiers.push_back({"sse2", fast::classifySse2});
  if (fast::hasAvx2()) classifiers.push_back({"avx2", fast::classifyAvx2});
#endif
  std::mt19937 random(7);
  char block[64];
  for (int byte = 0; byte < 256; ++byte) {
    for (int at = 0; at < 64; ++at) {
      for (char& b : block) b = static_cast<char>(random());
      block[at] = static_cast<char>(byte);
      const fast::ByteClasses expected = classesOf(block);
      for (const auto& [name, classify] : classifiers) {
        const fast::ByteClasses got = classify(block);
        ASSERT_EQ(got.space, expected.space) << name << ": byte " << byte << " at " << at;
        ASSERT_EQ(got.digit, expected.digit) << name << ": byte " << byte << " at " << at;
        ASSERT_EQ(got.sign, expected.sign) << name << ": byte " << byte << " at " << at;
        ASSERT_EQ(got.minus, expected.minus) << name << ": byte " << byte << " at " << at;
      }
    }
  }
}

#if defined(__SSE2__)
// Each vector classifier marks a block as the plain marks of its classes do, whichever the
// processor would take: blocks of digits and white space only (which SSE2 and AVX2 mark by a
// shortcut), and blocks with signs and other bytes at every place, as edge cases and at random.
TEST(NumberReaderFastPath, VectorMarksAreThePlainMarks) {
  struct Marker {
    const char* name;
    fast::StartsAndEnds (*mark)(const char*, std::uint64_t&);
    Spelling spelling;
  };
  std::vector<Marker> markers = {{"sse2", fast::markBlockSse2, Spelling::kTextFile},
                                 {"sse2 tokens", fast::markTokenBlockSse2, Spelling::kTokens}};
  if (fast::hasAvx2()) {
    markers.push_back({"avx2", fast::markBlockAvx2, Spelling::kTextFile});
    markers.push_back({"avx2 tokens", fast::markTokenBlockAvx2, Spelling::kTokens});
  }
  std::vector<std::string> blocks = {
      std::string(64, '7'), std::string(64, ' '), std::string(64, '-'), std::string(64, 'x'),
  };
  std::string plain = "12 345\t6789\r\n1 22 333 4444 55555 666666 7777777 88888888 1 2 3";
  plain.resize(64, ' ');
  for (std::size_t at = 0; at < 64; ++at) {
    for (const char odd : {'+', '-', 'x', '\x1a', '\0', '\x80', '\xff', '/', ':'}) {
      std::string b = plain;
      b[at] = odd;
      blocks.push_back(b);
      std::string digits(64, '5');
      digits[at] = odd;
      blocks.push_back(digits);
    }
  }
  std::mt19937 random(5);
  const std::string alphabet = "0123456789 \t\n\v\f\r+-x\x1a\x80";
  for (int round = 0; round < 20000; ++round) {
    // Mostly digits and white space, as in a list; every few rounds some other bytes.
    const std::size_t letters = round % 4 == 0 ? alphabet.size() : 16;
    std::string b(64, ' ');
    for (char& c : b) c = alphabet[random() % letters];
    blocks.push_back(b);
  }
  for (const std::string& b : blocks) {
    for (const Marker& m : markers) {
      const fast::BlockMarks expected = fast::marksOf(fast::classifySwar(b.data()), m.spelling);
      std::uint64_t negative = ~std::uint64_t{0};
      const fast::StartsAndEnds got = m.mark(b.data(), negative);
      ASSERT_EQ(got.starts, expected.starts) << m.name << ": \"" << b << "\"";
      ASSERT_EQ(got.ends, expected.ends) << m.name << ": \"" << b << "\"";
      ASSERT_EQ(negative, expected.negative) << m.name << ": \"" << b << "\"";
    }
  }
}
#endif

TEST(NumberReaderFastPath, DigitsOfEveryCountWhateverStandsInFront) {
  // Three numbers of every count of digits, each behind arbitrary bytes.
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    char bytes[3][8];
    std::size_t counts[3];
    std::uint32_t expected[3];
    for (int n = 0; n < 3; ++n) {
      counts[n] = 1 + (static_cast<std::size_t>(round) + static_cast<std::size_t>(n) * 3) % 8;
      expected[n] = 0;
      for (char& b : bytes[n]) b = static_cast<char>(random());
      for (std::size_t i = 8 - counts[n]; i < 8; ++i) {
        // The first rounds hold all nines (the largest values) and all zeros.
        const auto digit = static_cast<unsigned>(round < 8 ? 9 : round < 16 ? 0 : random() % 10);
        bytes[n][i] = static_cast<char>('0' + digit);
        expected[n] = expected[n] * 10 + digit;
      }
      ASSERT_EQ(fast::digitsValue(bytes[n] + 8, counts[n]), expected[n]) << counts[n] << " digits";
    }
    const fast::Values3 three = fast::digitsValues(bytes[0] + 8, counts[0], bytes[1] + 8, counts[1],
                                                   bytes[2] + 8, counts[2]);
    ASSERT_EQ(three.first, expected[0]);
    ASSERT_EQ(three.second, expected[1]);
    ASSERT_EQ(three.third, expected[2]);
  }
}

}  // namespace
}  // namespace checker
