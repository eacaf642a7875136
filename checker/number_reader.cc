#include "number_reader.h"

#include <algorithm>
#include <cerrno>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace checker {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z: a text file ends at its first such byte

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kTops = 0x8080808080808080u;

// The top bit of every byte of `word` that lies in lo..hi (0 < lo <= hi < 128). The constants
// added to each byte's low 7 bits never carry into the next byte, and a byte of 128 or more is
// ruled out by its own top bit.
constexpr std::uint64_t inRange(std::uint64_t word, unsigned lo, unsigned hi) {
  const std::uint64_t low7 = word & ~kTops;
  const std::uint64_t atLeastLo = low7 + kOnes * (0x80u - lo);
  const std::uint64_t aboveHi = low7 + kOnes * (0x7fu - hi);
  return atLeastLo & ~aboveHi & ~word & kTops;
}

// The top bits of the 8 bytes of `tops`, which has no other bits set, as 8 bits, the first
// byte's lowest: the multiplication moves the top bit of byte i to bit 56 + i.
constexpr std::uint64_t gatherTops(std::uint64_t tops) {
  return (tops * 0x0002040810204081u) >> 56;
}

}  // namespace

namespace fast {

ByteClasses classifySwar(const char* p) {
  ByteClasses classes{0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t word = load8(p + 8 * i);
    const std::uint64_t space = inRange(word, '\t', '\r') | inRange(word, ' ', ' ');
    const std::uint64_t minus = inRange(word, '-', '-');
    classes.space |= gatherTops(space) << (8 * i);
    classes.digit |= gatherTops(inRange(word, '0', '9')) << (8 * i);
    classes.sign |= gatherTops(inRange(word, '+', '+') | minus) << (8 * i);
    classes.minus |= gatherTops(minus) << (8 * i);
  }
  return classes;
}

#if defined(__SSE2__)

// The vector classifiers shift each byte so that the range of a class begins at -128; a byte is
// then in the class when, as a signed byte, it is below -128 plus the range's length.
constexpr char kDigitShift = static_cast<char>(0x80 - '0');
constexpr char kDigitLimit = static_cast<char>(-128 + 10);
// The SSE2 one, whose instructions overwrite an operand, shifts the range to end at 127
// instead, so that the shifted bytes are compared with a constant that stays as it is.
constexpr char kDigitTopShift = static_cast<char>(0x7f - '9');
constexpr char kDigitAbove = static_cast<char>(0x7f - 10);
constexpr char kControlSpaceTopShift = static_cast<char>(0x7f - '\r');  // \t \n \v \f \r
constexpr char kControlSpaceAbove = static_cast<char>(0x7f - 5);

// 32 copies of a byte, for the vector classifiers to take straight from memory (the SSE2 one
// takes the first 16).
struct alignas(32) Bytes32 {
  char bytes[32];
};
constexpr Bytes32 repeated(char c) {
  Bytes32 r{};
  for (char& b : r.bytes) b = c;
  return r;
}

struct VectorConstants {
  Bytes32 digitShift = repeated(kDigitShift);
  Bytes32 digitLimit = repeated(kDigitLimit);
  Bytes32 digitTopShift = repeated(kDigitTopShift);
  Bytes32 digitAbove = repeated(kDigitAbove);
  Bytes32 controlSpaceTopShift = repeated(kControlSpaceTopShift);
  Bytes32 controlSpaceAbove = repeated(kControlSpaceAbove);
  Bytes32 blank = repeated(' ');
  Bytes32 minus = repeated('-');
  Bytes32 plus = repeated('+');
  // White space by the low 4 bits of a byte, for each 16 of the 32: a byte is white space when
  // it equals the entry of its low 4 bits. A byte whose top bit is set looks up 0, which it is
  // not. (AVX2 only: SSE2 has no byte shuffle.)
  Bytes32 spaceTable = {{' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0,
                         ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0}};
};
constexpr VectorConstants kVectorConstants;
// Read through a pointer whose value the compiler cannot see, so that every constant is one
// load from memory (or none, as an operand), where the compiler would build each anew from a
// byte on every call.
const VectorConstants* volatile const vectorConstants = &kVectorConstants;

__m128i load16(const Bytes32& b) { return _mm_load_si128(reinterpret_cast<const __m128i*>(b.bytes)); }

// The top bits of the 16 bytes of `m`, as bits 16 * i to 16 * i + 15.
std::uint64_t bits16(__m128i m, int i) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << (16 * i);
}

// The digits and the white space of 16 bytes, as byte masks.
struct SpaceAndDigits16 {
  __m128i space;
  __m128i digit;
};
SpaceAndDigits16 spaceAndDigits16(const char* p, const VectorConstants& k) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return {_mm_or_si128(_mm_cmpgt_epi8(_mm_add_epi8(bytes, load16(k.controlSpaceTopShift)),
                                      load16(k.controlSpaceAbove)),
                       _mm_cmpeq_epi8(bytes, load16(k.blank))),
          _mm_cmpgt_epi8(_mm_add_epi8(bytes, load16(k.digitTopShift)), load16(k.digitAbove))};
}

// The white space and the digits of the 64 bytes at `p`; no signs.
ByteClasses spaceAndDigitsSse2(const char* p) {
  const VectorConstants& k = *vectorConstants;
  ByteClasses classes{0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const SpaceAndDigits16 c = spaceAndDigits16(p + 16 * i, k);
    classes.space |= bits16(c.space, i);
    classes.digit |= bits16(c.digit, i);
  }
  return classes;
}

// Adds the signs of the 64 bytes at `p` to `classes`.
void addSignsSse2(const char* p, ByteClasses& classes) {
  const VectorConstants& k = *vectorConstants;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i minus = _mm_cmpeq_epi8(bytes, load16(k.minus));
    classes.sign |= bits16(_mm_or_si128(_mm_cmpeq_epi8(bytes, load16(k.plus)), minus), i);
    classes.minus |= bits16(minus, i);
  }
}

ByteClasses classifySse2(const char* p) {
  ByteClasses classes = spaceAndDigitsSse2(p);
  addSignsSse2(p, classes);
  return classes;
}

// The top bits of the 32 bytes of `m`, as bits 32 * i to 32 * i + 31.
[[gnu::target("avx2")]] std::uint64_t bits32(__m256i m, int i) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(m)))
         << (32 * i);
}

[[gnu::target("avx2")]] __m256i load32(const Bytes32& b) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(b.bytes));
}

// The same, 32 bytes at a time.
[[gnu::target("avx2")]] ByteClasses spaceAndDigitsAvx2(const char* p) {
  const VectorConstants& k = *vectorConstants;
  ByteClasses classes{0, 0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const __m256i digit = _mm256_cmpgt_epi8(load32(k.digitLimit),
                                            _mm256_add_epi8(bytes, load32(k.digitShift)));
    const __m256i space =
        _mm256_cmpeq_epi8(_mm256_shuffle_epi8(load32(k.spaceTable), bytes), bytes);
    classes.space |= bits32(space, i);
    classes.digit |= bits32(digit, i);
  }
  return classes;
}

[[gnu::target("avx2")]] void addSignsAvx2(const char* p, ByteClasses& classes) {
  const VectorConstants& k = *vectorConstants;
  for (int i = 0; i < 2; ++i) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const __m256i minus = _mm256_cmpeq_epi8(bytes, load32(k.minus));
    classes.sign |= bits32(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, load32(k.plus)), minus), i);
    classes.minus |= bits32(minus, i);
  }
}

[[gnu::target("avx2")]] ByteClasses classifyAvx2(const char* p) {
  ByteClasses classes = spaceAndDigitsAvx2(p);
  addSignsAvx2(p, classes);
  return classes;
}

// The marks of a block as markBlock returns them.
StartsAndEnds split(const BlockMarks& marks, std::uint64_t& negative) {
  negative = marks.negative;
  return {marks.starts, marks.ends};
}

// The marks of a block; its signs are looked for only when it holds more than white space and
// digits, whose marks are the same for either spelling.
template <Spelling kSpelling>
[[gnu::target("avx2")]] StartsAndEnds markAvx2(const char* p, std::uint64_t& negative) {
  ByteClasses classes = spaceAndDigitsAvx2(p);
  if ((classes.space | classes.digit) == ~std::uint64_t{0}) {
    return split(digitMarks(classes.digit), negative);
  }
  addSignsAvx2(p, classes);
  return split(marksOf(classes, kSpelling), negative);
}

[[gnu::target("avx2")]] StartsAndEnds markBlockAvx2(const char* p, std::uint64_t& negative) {
  return markAvx2<Spelling::kTextFile>(p, negative);
}
[[gnu::target("avx2")]] StartsAndEnds markTokenBlockAvx2(const char* p, std::uint64_t& negative) {
  return markAvx2<Spelling::kTokens>(p, negative);
}

// A block that holds nothing but digits and white space, as most blocks of a well-formed list
// do, is known as such from one mask for all 64 bytes, and its white space is then every byte
// that is not a digit; only other blocks are classified in full.
template <Spelling kSpelling>
StartsAndEnds markSse2(const char* p, std::uint64_t& negative) {
  const VectorConstants& k = *vectorConstants;
  SpaceAndDigits16 c[4];
  for (int i = 0; i < 4; ++i) c[i] = spaceAndDigits16(p + 16 * i, k);
  const __m128i allowed =
      _mm_and_si128(_mm_and_si128(_mm_or_si128(c[0].space, c[0].digit),
                                  _mm_or_si128(c[1].space, c[1].digit)),
                    _mm_and_si128(_mm_or_si128(c[2].space, c[2].digit),
                                  _mm_or_si128(c[3].space, c[3].digit)));
  ByteClasses classes{0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) classes.digit |= bits16(c[i].digit, i);
  if (_mm_movemask_epi8(allowed) == 0xffff) return split(digitMarks(classes.digit), negative);
  for (int i = 0; i < 4; ++i) classes.space |= bits16(c[i].space, i);
  addSignsSse2(p, classes);
  return split(marksOf(classes, kSpelling), negative);
}

StartsAndEnds markBlockSse2(const char* p, std::uint64_t& negative) {
  return markSse2<Spelling::kTextFile>(p, negative);
}
StartsAndEnds markTokenBlockSse2(const char* p, std::uint64_t& negative) {
  return markSse2<Spelling::kTokens>(p, negative);
}

bool hasAvx2() {
  static const bool avx2 = [] {
    __builtin_cpu_init();  // this may run before the constructors that would do it
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
}

// Chosen once, when the program starts. A build with KIT_FAST_PATH_SSE2_ONLY defined takes
// SSE2 on every processor, to measure that path where AVX2 would be taken.
#if defined(KIT_FAST_PATH_SSE2_ONLY)
constexpr bool kTakeAvx2 = false;
#else
constexpr bool kTakeAvx2 = true;
#endif
ByteClasses (*const classifier)(const char*) =
    kTakeAvx2 && hasAvx2() ? classifyAvx2 : classifySse2;
StartsAndEnds (*const markBlock)(const char*, std::uint64_t&) =
    kTakeAvx2 && hasAvx2() ? markBlockAvx2 : markBlockSse2;
StartsAndEnds (*const markTokenBlock)(const char*, std::uint64_t&) =
    kTakeAvx2 && hasAvx2() ? markTokenBlockAvx2 : markTokenBlockSse2;

ByteClasses classify(const char* p) { return classifier(p); }

#else

ByteClasses classify(const char* p) { return classifySwar(p); }

template <Spelling kSpelling>
StartsAndEnds markBlockSwar(const char* p, std::uint64_t& negative) {
  const BlockMarks marks = marksOf(classifySwar(p), kSpelling);
  negative = marks.negative;
  return {marks.starts, marks.ends};
}

StartsAndEnds (*const markBlock)(const char*, std::uint64_t&) =
    markBlockSwar<Spelling::kTextFile>;
StartsAndEnds (*const markTokenBlock)(const char*, std::uint64_t&) =
    markBlockSwar<Spelling::kTokens>;

#endif

}  // namespace fast

bool NumberReader::refill() {
  dropMarks();
  consumedBefore_ += static_cast<std::uint64_t>(end_ - buffer());
  pos_ = end_ = buffer();
  if (ended_) return false;
  const std::ptrdiff_t got = source_.read(std::span<char>(buffer(), kBufferSize));
  if (got <= 0) {
    ended_ = true;
    if (got < 0) ioError_ = errno != 0 ? errno : EIO;
    return false;
  }
  end_ = buffer() + got;
  return true;
}

bool NumberReader::atEndOfFile() {
  if (*pos_ != kEndOfFile || tokens_) return false;
  end_ = pos_;
  ended_ = true;
  dropMarks();
  return true;
}

template <Valuing kValuing>
NumberReader::PlainThree NumberReader::readThreePlain() {
  PlainThree read{{0, 0, 0}, ReadStatus::kNumber, 0};
  for (std::int32_t& value : read.values) {
    if ((read.status = readInt<kValuing>(value)) != ReadStatus::kNumber) break;
    ++read.stored;
  }
  return read;
}

template NumberReader::PlainThree NumberReader::readThreePlain<Valuing::kModulo>();
template NumberReader::PlainThree NumberReader::readThreePlain<Valuing::kAsWritten>();

template <Valuing kValuing>
NumberReader::PlainRead NumberReader::readIntPlain() {
  constexpr bool kAsWritten = kValuing == Valuing::kAsWritten;
  dropMarks();
  // Only a read as written, or one of tokens, holds a number; readEnd lets go of it too.
  if (kAsWritten || tokens_) held_.what = HeldNumber::What::kNothing;
  unsigned char c;
  for (;;) {
    if (pos_ == end_ && !refill()) return {endStatus(), 0};
    c = static_cast<unsigned char>(*pos_);
    if (!isSpace(c)) break;
    ++pos_;
  }
  if (atEndOfFile()) return {ReadStatus::kEnd, 0};

  const bool negative = c == '-';
  sign_ = '\0';
  [[maybe_unused]] const std::uint64_t tokenAt = offset();
  if (c == '+' || c == '-') {
    sign_ = static_cast<char>(c);
    ++pos_;
    if (pos_ == end_ && !refill()) {
      return {ioError_ != 0 ? ReadStatus::kIoError : ReadStatus::kNotANumber, 0};
    }
    if (atEndOfFile()) return {ReadStatus::kNotANumber, 0};
    c = static_cast<unsigned char>(*pos_);
  }
  if (!isDigit(c)) return {ReadStatus::kNotANumber, 0};

  std::uint32_t magnitude = 0;  // modulo 2^32, as the syntax wants
  // As written, the magnitude is kept up to a cap beyond every value in range, where it stays:
  // no number of digits can make it wrap.
  constexpr std::uint64_t kWrittenCap = std::uint64_t{1} << 40;
  [[maybe_unused]] std::uint64_t written = 0;
  if (kAsWritten || tokens_) {
    held_.at = tokenAt;
    held_.negative = negative;
    held_.digitCount = 0;
    held_.writtenCount = 0;
    if (sign_ != '\0') held_.addWritten(&sign_, &sign_ + 1);
  }
  for (;;) {
    [[maybe_unused]] const char* const run = pos_;
    while (pos_ != end_ && isDigit(static_cast<unsigned char>(*pos_))) {
      const auto digit = static_cast<std::uint32_t>(*pos_ - '0');
      if constexpr (kAsWritten) {
        written = std::min(written * 10u + digit, kWrittenCap);
      } else {
        magnitude = magnitude * 10u + digit;
      }
      ++pos_;
    }
    // The digits are held before a refill takes them out of the buffer.
    if constexpr (kAsWritten) held_.addDigits(run, pos_);
    if (tokens_) held_.addWritten(run, pos_);
    if (pos_ != end_) break;
    if (!refill()) {
      if (ioError_ != 0) return {ReadStatus::kIoError, 0};
      break;
    }
  }
  // A token goes on to the next white space: a number that touches another byte is no number.
  if (tokens_ && pos_ != end_ && !isSpace(static_cast<unsigned char>(*pos_))) {
    held_.what = HeldNumber::What::kTokenStart;
    return {ReadStatus::kNotANumber, 0};
  }
  if constexpr (kAsWritten) {
    constexpr std::uint64_t kLargest = 0x7fffffffu;  // 2^31 - 1; its negative less one is -2^31
    if (written > kLargest + (negative ? 1u : 0u)) {
      held_.what = HeldNumber::What::kOutOfRange;
      return {ReadStatus::kOutOfRange, 0};
    }
    magnitude = static_cast<std::uint32_t>(written);
  }
  return {ReadStatus::kNumber, static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude)};
}

template NumberReader::PlainRead NumberReader::readIntPlain<Valuing::kModulo>();
template NumberReader::PlainRead NumberReader::readIntPlain<Valuing::kAsWritten>();

ReadStatus NumberReader::readEnd() {
  dropMarks();
  sign_ = '\0';
  held_.what = HeldNumber::What::kNothing;
  for (;;) {
    if (pos_ == end_ && !refill()) return endStatus();
    if (!isSpace(static_cast<unsigned char>(*pos_))) {
      return atEndOfFile() ? ReadStatus::kEnd : ReadStatus::kNotANumber;
    }
    ++pos_;
  }
}

void NumberReader::takeToken(char* out, std::size_t capacity) {
  dropMarks();
  if (capacity == 0) return;
  std::size_t n = 0;
  const auto put = [&](char c) {
    if (n + 1 < capacity) out[n++] = c;
  };
  switch (held_.what) {
    case HeldNumber::What::kOutOfRange:
      // Digits and a sign, all printable.
      if (held_.negative) put('-');
      for (std::size_t i = 0; i < held_.digitCount; ++i) put(held_.digits[i]);
      out[n] = '\0';
      return;
    case HeldNumber::What::kTokenStart:
      // The number as written, then the rest of its token, unless the number alone is longer
      // than what was held of it.
      for (std::size_t i = 0; i < held_.writtenCount; ++i) put(held_.written[i]);
      if (held_.writtenCount == kHeldBytes) {
        out[n] = '\0';
        return;
      }
      break;
    case HeldNumber::What::kNothing:
      if (sign_ != '\0') put(sign_);
      break;
  }
  while (n + 1 < capacity) {
    if (pos_ == end_ && !refill()) break;
    if (atEndOfFile()) break;
    const unsigned char c = static_cast<unsigned char>(*pos_);
    if (isSpace(c)) break;
    out[n++] = (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    ++pos_;
  }
  out[n] = '\0';
}

}  // namespace checker
