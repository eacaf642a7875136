#ifndef CHECKER_NUMBER_READER_H_
#define CHECKER_NUMBER_READER_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "byte_source.h"

namespace checker {

// The number syntax of the problem files. A number is: any run of white space (blank, tab,
// line feed, vertical tab, form feed, carriage return), then one optional '+' or '-' that must
// touch its first digit, then one or more decimal digits; it ends at the first byte that is not
// a digit, which stays unread. Where it differs from strtol: a '+' is allowed, no white space is
// needed before a sign ("2-5" is 2 and -5), there is no range error and no limit on the digits
// (the value is taken modulo 2^32 and read as two's complement, so 2147483648 is -2147483648 and
// 4294967306 is 10), and the byte 26 (Ctrl-Z) ends the file: nothing behind it is ever read.
// A CR LF pair needs no translation, since CR and LF are both white space. A read may instead
// take each value as written (Valuing::kAsWritten), whatever its length: a number outside
// -2^31..2^31 - 1 is then not a value at all but kOutOfRange. A reader may also spell the file
// as tokens (Spelling::kTokens): a number must then be followed by white space or the end, so
// "2-5" and "10x" are tokens that are no numbers, and a byte 26 is a byte like any other.
//
// The reader pulls its bytes from a ByteSource into one fixed buffer; it never allocates, and
// its memory does not depend on the size of the input.
//
// It reads on two paths with the same results. The plain path takes one byte at a time and
// handles everything, refills included. The fast path takes the common case, numbers behind
// white space, a sign in front of one or not, well inside the buffer: it classifies the next 64
// bytes at once into bit masks, one bit per byte, marks the numbers found there, and converts
// up to 8 digits with one 8-byte load and a few multiplications (three numbers at once for
// readThree and readTriples). Whatever it does not take (numbers of more than 8 digits, other
// bytes, a sign not followed by a digit, the last bytes of a fill) it leaves to the plain path.

namespace fast {

/// The numbers of a block as the fast path takes them, one bit for each byte of the block: the
/// first digit of each number, the byte after its last, and the first digits that a '-' stands
/// in front of. The starts and the ends are kept apart, so that the next three numbers are
/// found along two short chains of steps rather than one long one. A start may have no end,
/// where the block ends inside a number, but every end has its start in front of it.
struct BlockMarks {
  std::uint64_t starts;
  std::uint64_t ends;
  std::uint64_t negative;
};

/// The starts and the ends of a block's marks, small enough to be returned in registers.
struct StartsAndEnds {
  std::uint64_t starts;
  std::uint64_t ends;
};

/// The marks of the 64 bytes at `p` of a text file (Spelling::kTextFile), classified by the
/// best of the classifiers below that the processor has: the starts and the ends returned, the
/// negative ones stored in `negative`. A pointer, set when the program starts, that the reader
/// calls directly.
extern StartsAndEnds (*const markBlock)(const char* p, std::uint64_t& negative);
/// The same for tokens (Spelling::kTokens).
extern StartsAndEnds (*const markTokenBlock)(const char* p, std::uint64_t& negative);

}  // namespace fast

/// What one read found.
enum class ReadStatus : std::uint8_t {
  kNumber,      // a number was read
  kEnd,         // the input ended (its end, or a byte 26) before a number began
  kNotANumber,  // a byte that cannot begin a number, or a sign not followed by a digit
  kIoError,     // the source failed; `NumberReader::ioError()` holds the errno
  kOutOfRange,  // (Valuing::kAsWritten only) a number outside -2^31..2^31 - 1, now consumed
};

/// How a number's digits make its value. The spelling of a number is the same for both.
enum class Valuing : std::uint8_t {
  kModulo,     // modulo 2^32, as two's complement: every number has a value
  kAsWritten,  // exactly as written: a number outside -2^31..2^31 - 1 is kOutOfRange
};

/// How the bytes of a file make its numbers.
enum class Spelling : std::uint8_t {
  // A text file as clearjudge reads it: a number ends at the first byte that is not a digit,
  // so "2-5" is 2 and -5, and the first byte 26 ends the file.
  kTextFile,
  // Tokens that white space separates: a number must be followed by white space or the end of
  // the file, or else it and the bytes up to the next white space are a token that is no number
  // (kNotANumber); a byte 26 is a byte like any other.
  kTokens,
};

class NumberReader {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 17;
  /// The fast path classifies this many bytes at once, so it is taken only where they are
  /// buffered and unread.
  static constexpr std::ptrdiff_t kFastPathBytes = 64;

  explicit NumberReader(ByteSource& source, Spelling spelling = Spelling::kTextFile)
      : source_(source),
        markBlock_(spelling == Spelling::kTokens ? fast::markTokenBlock : fast::markBlock),
        tokens_(spelling == Spelling::kTokens) {
    std::memset(storage_.data(), 0, kFront);
  }
  NumberReader(const NumberReader&) = delete;
  NumberReader& operator=(const NumberReader&) = delete;

  /// Reads the next number into `value` and returns kNumber, or returns why there was none,
  /// leaving `value` as it was. After kNotANumber the offending byte is the next one unread
  /// (a sign in front of it has been consumed), so every later read fails there too; but a
  /// number that touches the byte after it (Spelling::kTokens) has been consumed, and that
  /// byte is the next unread. After kOutOfRange the number has been consumed, and takeToken
  /// gives its digits.
  template <Valuing kValuing = Valuing::kModulo>
  ReadStatus readInt(std::int32_t& value);

  /// Reads three numbers, as three calls of readInt in a row would: returns kNumber when all
  /// three were read, or else the status of the first that was not, those before it stored.
  ReadStatus readThree(std::int32_t& first, std::int32_t& second, std::int32_t& third) {
    int stored;
    return readThree(first, second, third, stored);
  }

  /// The same, and `stored` says how many of the three were stored: 3 after kNumber, else the
  /// place of the first that was not read.
  ReadStatus readThree(std::int32_t& first, std::int32_t& second, std::int32_t& third,
                       int& stored);

  /// Reads triples of numbers one after another, each as readThree would, and hands each to
  /// `take(first, second, third)` until it returns false; then returns kNumber. A triple that
  /// cannot be read ends the reads too: its status is returned as readThree returns it, the
  /// numbers of the triple read before the failure in `partial`, and `stored` says how many.
  template <Valuing kValuing = Valuing::kModulo, class Take>
  ReadStatus readTriples(Take take, std::int32_t (&partial)[3], int& stored);

  /// Skips white space and returns kEnd when the input ends there (its end, or a byte 26 of a
  /// text file);
  /// kNotANumber when any other byte comes first, a digit too, which is then the next unread
  /// (offset() tells where it is, takeToken takes its token); kIoError when the source fails.
  ReadStatus readEnd();

  /// The offset in the input of the next byte to be read.
  std::uint64_t offset() const {
    return consumedBefore_ + static_cast<std::uint64_t>(pos_ - buffer());
  }

  /// The offset in the input at which the last read that returned kNotANumber or
  /// kOutOfRange found its token: its sign, if it had one.
  std::uint64_t tokenOffset() const {
    if (held_.what != HeldNumber::What::kNothing) return held_.at;
    return offset() - (sign_ != '\0' ? 1 : 0);
  }

  /// The errno of the failed read after kIoError, 0 before.
  int ioError() const { return ioError_; }

  /// Consumes the token that stopped a read (after kNotANumber), its sign included (and a
  /// number that touches the byte after it), and writes it, cut to at most `capacity - 1`
  /// bytes and NUL-terminated, into `out`; bytes outside printable ASCII are written as '?'.
  /// After kOutOfRange it writes the number that was out of range as its value's decimal
  /// digits, a '-' in front of a negative one, neither a '+' nor leading zeros (which would
  /// make a large number read as a small one), cut the same way, to at most kHeldBytes digits.
  /// For use in messages only: the reader is not meant to be read on afterwards.
  void takeToken(char* out, std::size_t capacity);

  /// The most bytes of a number that takeToken can give after a read that consumed it.
  static constexpr std::size_t kHeldBytes = 32;

 private:
  static bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool isDigit(unsigned char c) { return static_cast<unsigned>(c - '0') <= 9u; }

  // What a plain read found; `value` holds the number after kNumber only. Returned rather than
  // stored through a reference, so that a caller's numbers can stay in registers.
  struct PlainRead {
    ReadStatus status;
    std::int32_t value;
  };
  // readInt byte by byte, for whatever the fast path does not take.
  template <Valuing kValuing>
  PlainRead readIntPlain();
  // Classifies the kFastPathBytes bytes at pos_ as the new block and marks its numbers; marks
  // nothing where the fast path may not be taken.
  void nextBlock();
  // Takes the next marked number; false, having taken nothing, when there is none.
  bool takeOne(std::int32_t& value);
  // Takes the next three marked numbers; false, having taken nothing, when there are fewer.
  bool takeThree(std::int32_t& first, std::int32_t& second, std::int32_t& third) {
    return takeThree(marks_, block_, pos_, first, second, third);
  }
  // The same, on marks, a block and a position that the caller holds. With `kUnsigned`, the
  // caller knows that the block marks no '-', and the signs are not looked at.
  template <bool kUnsigned = false>
  static bool takeThree(fast::BlockMarks& marks, const char* block, const char*& pos,
                        std::int32_t& first, std::int32_t& second, std::int32_t& third);
  // What three plain reads in a row found: the status of the first that found no number,
  // kNumber if none, and how many numbers were stored in `values`. Small enough to be returned
  // in registers.
  struct PlainThree {
    std::int32_t values[3];
    ReadStatus status;
    std::uint8_t stored;
  };
  // Three reads on the plain path, where the fast path does not take three numbers.
  template <Valuing kValuing = Valuing::kModulo>
  PlainThree readThreePlain();
  // The value of a marked number whose first digit is at `start` in the block, given its
  // magnitude: negated when the marks say that a '-' stands in front of it.
  static std::int32_t signedValue(std::uint32_t magnitude, std::size_t start,
                                  std::uint64_t negative) {
    const std::uint32_t negate = 0u - static_cast<std::uint32_t>((negative >> start) & 1u);
    return static_cast<std::int32_t>((magnitude ^ negate) - negate);
  }
  std::int32_t signedValue(std::uint32_t magnitude, std::size_t start) const {
    return signedValue(magnitude, start, marks_.negative);
  }

  // Makes at least one unread byte available; false at the end of the source (or an I/O error,
  // which sets ioError_). A byte 26 is left for the reads to find: the fast path stops at it as
  // at any byte that cannot stand between numbers, and the plain path ends the input there.
  bool refill();
  // Whether the next byte, which is buffered, is a byte 26 of a text file; if so the input ends
  // there, and nothing from it on is ever read.
  bool atEndOfFile();
  // The status of a read that met the end of the input before a number began.
  ReadStatus endStatus() const { return ioError_ != 0 ? ReadStatus::kIoError : ReadStatus::kEnd; }

  // The fast path converts a number from the 8 bytes that end with it, which may begin before
  // the buffer: the buffer is kept behind kFront bytes of zeros.
  static constexpr std::size_t kFront = 8;
  char* buffer() { return storage_.data() + kFront; }
  const char* buffer() const { return storage_.data() + kFront; }

  ByteSource& source_;
  // The fast path's marking of a block, by the reader's spelling.
  fast::StartsAndEnds (*const markBlock_)(const char* p, std::uint64_t& negative);
  const bool tokens_;  // spelled as Spelling::kTokens
  std::array<char, kFront + kBufferSize> storage_;
  const char* pos_ = buffer();
  const char* end_ = buffer();
  std::uint64_t consumedBefore_ = 0;  // bytes of the input in front of the buffer
  bool ended_ = false;                // the source has nothing more to give
  int ioError_ = 0;
  char sign_ = '\0';  // the sign taken by the last read, kept for messages

  // The fast path's block: the kFastPathBytes bytes at block_, and the marks of the numbers in
  // it that are still to be read (see fast::BlockMarks). Only whole numbers behind nothing but
  // white space and their signs are marked, so pos_ is where the last number taken from the
  // block ended (or at block_).
  fast::BlockMarks marks_{0, 0, 0};
  const char* block_ = buffer();
  // Drops the marks: every move of pos_ outside the fast path does.
  void dropMarks() { marks_ = {0, 0, 0}; }

  // The last number that a read consumed without taking it, kept for messages (a number's
  // bytes do not stay in the buffer across a refill): one out of range, by its significant
  // digits, or one that touches the byte after it, as written. Last, behind the members that
  // every read works on.
  struct HeldNumber {
    enum class What : std::uint8_t {
      kNothing,
      kOutOfRange,  // `digits`, with a '-' in front when `negative`
      kTokenStart,  // `written`: the first bytes of the token that stopped the read
    };
    What what = What::kNothing;
    bool negative = false;
    std::uint8_t digitCount = 0;
    std::uint8_t writtenCount = 0;
    std::uint64_t at = 0;  // where the number began: its sign, if it had one
    std::array<char, kHeldBytes> digits = {};
    std::array<char, kHeldBytes> written = {};
    // The digits from `from` to `to`, leading zeros left out.
    void addDigits(const char* from, const char* to) {
      for (; from != to; ++from) {
        if (digitCount == 0 && *from == '0') continue;
        if (digitCount < kHeldBytes) digits[digitCount++] = *from;
      }
    }
    void addWritten(const char* from, const char* to) {
      for (; from != to && writtenCount < kHeldBytes; ++from) written[writtenCount++] = *from;
    }
  };
  HeldNumber held_;
};

namespace fast {

/// Which of kFastPathBytes bytes are white space, which are decimal digits, which are signs
/// and which of those are minus signs: bit i for byte i.
struct ByteClasses {
  std::uint64_t space;
  std::uint64_t digit;
  std::uint64_t sign;   // '+' or '-'
  std::uint64_t minus;  // '-'
};

/// Where runs of digits begin or end (at the first digit and the byte after the last), up to
/// the first number of more than 8 digits.
inline std::uint64_t runMarks(std::uint64_t digit) {
  // A mark where a run of digits begins or ends: at its first digit and at the byte after its
  // last. A block begins where no number goes on, so a digit there begins one.
  std::uint64_t marks = digit ^ (digit << 1);
  // The bytes that begin 9 digits in a row; the lowest is the first digit of the first number
  // of more than 8 digits, and only the numbers in front of it are marked.
  std::uint64_t long9 = digit & (digit >> 1);
  long9 &= long9 >> 2;
  long9 &= (long9 >> 4) & (digit >> 8);
  if (long9 != 0) marks &= (long9 & (0 - long9)) - 1;
  return marks;
}

/// The marks of the numbers in a block of nothing but digits and white space, given its digits.
inline BlockMarks digitMarks(std::uint64_t digit) {
  const std::uint64_t marks = runMarks(digit);
  return {marks & digit, marks & ~digit, 0};
}

/// The marks of the numbers in a block of the classes given, spelled as `spelling` says, up to
/// the first byte that cannot stand between numbers or the first number of more than 8 digits.
inline BlockMarks marksOf(const ByteClasses& classes, Spelling spelling = Spelling::kTextFile) {
  const std::uint64_t digit = classes.digit;
  std::uint64_t marks = runMarks(digit);
  // A sign belongs to the number whose first digit follows it at once; a sign that is not
  // followed by a digit, like any byte that is neither white space nor a digit, is where the
  // fast path stops. Only the numbers in front of the first such byte are marked; in a text
  // file it may still end the last of them. Tokens need white space between numbers: a sign
  // counts only behind white space (or first in the block, which begins behind white space or
  // at the start of the input), and a number that the first such byte ends is not marked as
  // ended, so that the plain path reads it and finds what it touches.
  std::uint64_t signs = classes.sign & (digit >> 1);
  if (spelling == Spelling::kTokens) signs &= (classes.space << 1) | 1u;
  // cppcheck takes the classes for the zeros they start from and this condition for always
  // true, but a block of nothing but digits and white space makes it false.
  // cppcheck-suppress knownConditionTrueFalse
  if (const std::uint64_t other = ~(digit | classes.space | signs); other != 0) {
    marks &= spelling == Spelling::kTokens ? (other & (0 - other)) - 1 : other ^ (other - 1);
  }
  const std::uint64_t starts = marks & digit;
  return {starts, marks & ~digit, (classes.minus << 1) & starts};
}

/// The classes of the 64 bytes at `p`, by the best of the classifiers below that the
/// processor has.
ByteClasses classify(const char* p);

/// The classes of the 64 bytes at `p`, worked out 8 bytes at a time in 64-bit words (SWAR:
/// SIMD within a register), on any processor.
ByteClasses classifySwar(const char* p);

#if defined(__SSE2__)
/// The classes of the 64 bytes at `p`, 16 bytes at a time with SSE2, which every x86-64
/// processor has.
ByteClasses classifySse2(const char* p);

/// The classes of the 64 bytes at `p`, 32 bytes at a time with AVX2; only where hasAvx2().
ByteClasses classifyAvx2(const char* p);

/// Whether this processor runs AVX2.
bool hasAvx2();

/// markBlock by SSE2, which every x86-64 processor runs, and by AVX2, only where hasAvx2().
/// Each gives the marks that marksOf gives for the block's classes; the Token ones, those for
/// Spelling::kTokens.
StartsAndEnds markBlockSse2(const char* p, std::uint64_t& negative);
StartsAndEnds markBlockAvx2(const char* p, std::uint64_t& negative);
StartsAndEnds markTokenBlockSse2(const char* p, std::uint64_t& negative);
StartsAndEnds markTokenBlockAvx2(const char* p, std::uint64_t& negative);
#endif

/// The place of the lowest bit set in `word`, which is not 0.
inline std::size_t lowestBit(std::uint64_t word) {
#if defined(__x86_64__)
  // The builtin gives an int, which the compiler sign-extends before every use as an offset;
  // the instruction itself gives the full 64-bit place.
  std::uint64_t place;
  asm("rep bsfq %1, %0" : "=r"(place) : "rm"(word));
  return place;
#else
  return static_cast<std::size_t>(__builtin_ctzll(word));
#endif
}

/// The 8 bytes at `p` as one word, the first in its lowest 8 bits.
inline std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The low 4 bits (a digit's value) of each of the last `count` of 8 bytes, as the first half
// of 16 bytes, in the row at kDigitRows + 8 - count: that is where a number starts less where
// it ends (-8..-1) from the end of the table, found without the count itself.
struct alignas(16) DigitRow {
  std::uint64_t bits;
  std::uint64_t none;
};
inline constexpr DigitRow kDigitRows[9] = {
    {0x0f0f0f0f0f0f0f0fu, 0},
    {0x0f0f0f0f0f0f0f00u, 0},
    {0x0f0f0f0f0f0f0000u, 0},
    {0x0f0f0f0f0f000000u, 0},
    {0x0f0f0f0f00000000u, 0},
    {0x0f0f0f0000000000u, 0},
    {0x0f0f000000000000u, 0},
    {0x0f00000000000000u, 0},
    {0, 0},
};

/// The value of the `count` (1..8) digits that end just before `end`; the 8 bytes in front of
/// `end` must be readable.
inline std::uint32_t digitsValue(const char* end, std::size_t count) {
  // The number as 8 digits, leading zeros in front: the lowest byte holds the digit worth 10^7.
  std::uint64_t v = load8(end - 8) & (kDigitRows + 8 - count)->bits;
  // Each byte plus 10 times the one before it, kept in the odd bytes: the four two-digit pairs,
  // the most significant first, in 16-bit lanes.
  v = ((v * (1 + (10 << 8))) >> 8) & 0x00ff00ff00ff00ffu;
  // Each pair plus 100 times the one before it: the two four-digit groups, in bits 16..31 and
  // 48..63.
  v *= 1 + (100 << 16);
  return static_cast<std::uint32_t>((v >> 16) & 0xffff) * 10000 +
         static_cast<std::uint32_t>(v >> 48);
}

/// The values of three numbers, each given as to digitsValue.
struct Values3 {
  std::uint32_t first;
  std::uint32_t second;
  std::uint32_t third;
};
/// The same, each number given by its end and by where it starts less where it ends (-8..-1),
/// which is one subtraction that keeps the end as it is.
inline Values3 digitsValuesAt(const char* firstEnd, std::ptrdiff_t firstLead, const char* secondEnd,
                              std::ptrdiff_t secondLead, const char* thirdEnd,
                              std::ptrdiff_t thirdLead);
inline Values3 digitsValues(const char* firstEnd, std::size_t firstCount, const char* secondEnd,
                            std::size_t secondCount, const char* thirdEnd, std::size_t thirdCount) {
  return digitsValuesAt(firstEnd, -static_cast<std::ptrdiff_t>(firstCount), secondEnd,
                        -static_cast<std::ptrdiff_t>(secondCount), thirdEnd,
                        -static_cast<std::ptrdiff_t>(thirdCount));
}
inline Values3 digitsValuesAt(const char* firstEnd, std::ptrdiff_t firstLead, const char* secondEnd,
                              std::ptrdiff_t secondLead, const char* thirdEnd,
                              std::ptrdiff_t thirdLead) {
#if defined(__SSE2__)
  // The same steps as digitsValue, on the first two numbers side by side in one register and
  // the third in another: the digits, then in 16-bit lanes the pairs (one multiplication keeps
  // each byte plus 10 times the one before it in the lane's high byte), then the four-digit
  // groups and the values, each one multiply-add of neighbouring lanes.
  const auto digits = [](const char* end, std::ptrdiff_t lead) {
    return _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 8)),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(kDigitRows + 8 + lead)));
  };
  __m128i tenAndOne = _mm_set1_epi16(1 + (10 << 8));
  // Hidden from the compiler, which would otherwise make the multiplication by it four
  // shifts and additions.
  asm("" : "+x"(tenAndOne));
  const auto groups = [&](__m128i d) {
    const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(d, tenAndOne), 8);
    return _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
  };
  const __m128i groups12 =
      groups(_mm_unpacklo_epi64(digits(firstEnd, firstLead), digits(secondEnd, secondLead)));
  const __m128i groups3 = groups(digits(thirdEnd, thirdLead));
  const __m128i values =
      _mm_madd_epi16(_mm_packs_epi32(groups12, groups3), _mm_set1_epi32(1 << 16 | 10000));
  return {static_cast<std::uint32_t>(_mm_cvtsi128_si32(values)),
          static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(values, 1))),
          static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(values, 2)))};
#else
  return {digitsValue(firstEnd, static_cast<std::size_t>(-firstLead)),
          digitsValue(secondEnd, static_cast<std::size_t>(-secondLead)),
          digitsValue(thirdEnd, static_cast<std::size_t>(-thirdLead))};
#endif
}

}  // namespace fast

// The fast path. Each marked number ends inside the block, at a byte that is real input, so it
// cannot go on in the next refill, and has at most 8 digits. A number that the block does not
// mark is read from the next block, one classified at the new pos_, or else on the plain path.

inline void NumberReader::nextBlock() {
  if (end_ - pos_ < kFastPathBytes) {
    dropMarks();
    return;
  }
  // pos_ is never inside a number, nor behind a sign that is not yet read, so the block begins
  // where no number goes on.
  const fast::StartsAndEnds marks = markBlock_(pos_, marks_.negative);
  marks_.starts = marks.starts;
  marks_.ends = marks.ends;
  block_ = pos_;
}

inline bool NumberReader::takeOne(std::int32_t& value) {
  const std::uint64_t ends = marks_.ends;
  if (ends == 0) return false;
  const std::uint64_t starts = marks_.starts;
  const std::size_t start = fast::lowestBit(starts);
  const std::size_t end = fast::lowestBit(ends);
  const char* const digitsEnd = block_ + end;
  value = signedValue(fast::digitsValue(digitsEnd, end - start), start);
  pos_ = digitsEnd;
  marks_.starts = starts & (starts - 1);
  marks_.ends = ends & (ends - 1);
  return true;
}

template <bool kUnsigned>
inline bool NumberReader::takeThree(fast::BlockMarks& marks, const char* const block,
                                    const char*& pos, std::int32_t& first, std::int32_t& second,
                                    std::int32_t& third) {
  // Each later mark is found by clearing the one before; a third end means three numbers.
  const std::uint64_t e0 = marks.ends;
  const std::uint64_t e1 = e0 & (e0 - 1);
  const std::uint64_t e2 = e1 & (e1 - 1);
  if (e2 == 0) return false;
  const std::uint64_t s0 = marks.starts;
  const std::uint64_t s1 = s0 & (s0 - 1);
  const std::uint64_t s2 = s1 & (s1 - 1);
  const std::size_t start0 = fast::lowestBit(s0);
  const std::size_t end0 = fast::lowestBit(e0);
  const std::size_t start1 = fast::lowestBit(s1);
  const std::size_t end1 = fast::lowestBit(e1);
  const std::size_t start2 = fast::lowestBit(s2);
  const std::size_t end2 = fast::lowestBit(e2);
  // Where each number starts less where it ends, worked out as such: the compiler would
  // otherwise take the count of digits, which needs the end copied first.
  const auto lead = [](std::size_t start, std::size_t end) {
    auto d = static_cast<std::ptrdiff_t>(start - end);
    asm("" : "+r"(d));
    return d;
  };
  const fast::Values3 values =
      fast::digitsValuesAt(block + end0, lead(start0, end0), block + end1, lead(start1, end1),
                           block + end2, lead(start2, end2));
  if (const std::uint64_t negative = marks.negative; kUnsigned || negative == 0) [[likely]] {
    first = static_cast<std::int32_t>(values.first);
    second = static_cast<std::int32_t>(values.second);
    third = static_cast<std::int32_t>(values.third);
  } else {
    first = signedValue(values.first, start0, negative);
    second = signedValue(values.second, start1, negative);
    third = signedValue(values.third, start2, negative);
  }
  pos = block + end2;
  marks.starts = s2 & (s2 - 1);
  marks.ends = e2 & (e2 - 1);
  return true;
}

// The fast path takes numbers of at most 8 digits, whose value is the same however it is taken:
// only the plain path looks at kValuing.
template <Valuing kValuing>
inline ReadStatus NumberReader::readInt(std::int32_t& value) {
  if (takeOne(value)) return ReadStatus::kNumber;
  nextBlock();
  if (takeOne(value)) return ReadStatus::kNumber;
  const PlainRead read = readIntPlain<kValuing>();
  if (read.status == ReadStatus::kNumber) value = read.value;
  return read.status;
}

inline ReadStatus NumberReader::readThree(std::int32_t& first, std::int32_t& second,
                                          std::int32_t& third, int& stored) {
  if (!takeThree(first, second, third)) [[unlikely]] {
    nextBlock();
    if (!takeThree(first, second, third)) {
      const PlainThree read = readThreePlain<Valuing::kModulo>();
      if (read.stored > 0) first = read.values[0];
      if (read.stored > 1) second = read.values[1];
      if (read.stored > 2) third = read.values[2];
      stored = read.stored;
      return read.status;
    }
  }
  stored = 3;
  return ReadStatus::kNumber;
}

template <Valuing kValuing, class Take>
inline ReadStatus NumberReader::readTriples(Take take, std::int32_t (&partial)[3], int& stored) {
  // The block's marks and the position are held in locals between the fast reads, so that they
  // can stay in registers: a call on a slower path could otherwise read the members, which
  // would then be stored and loaded again for every triple. They are written back around every
  // step that works on the members.
  fast::BlockMarks marks = marks_;
  const char* block = block_;
  const char* pos = pos_;
  const auto leave = [&] {
    marks_ = marks;
    block_ = block;
    pos_ = pos;
    return ReadStatus::kNumber;
  };
  for (;;) {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    // The triples of a block, in a loop that ends where it holds fewer than three numbers. A
    // block without a '-', as most are, is read in one that does not look at the signs.
    if (marks.negative == 0) {
      while (takeThree<true>(marks, block, pos, first, second, third)) {
        if (!take(first, second, third)) return leave();
      }
    } else {
      while (takeThree(marks, block, pos, first, second, third)) {
        if (!take(first, second, third)) return leave();
      }
    }
    // A new block where the last number was taken; the loops above read it if it holds three
    // numbers, and otherwise the plain path reads the next three.
    pos_ = pos;
    nextBlock();
    marks = marks_;
    block = block_;
    const std::uint64_t ends = marks.ends;
    if (const std::uint64_t later = ends & (ends - 1); (later & (later - 1)) != 0) continue;
    const PlainThree read = readThreePlain<kValuing>();
    if (read.status != ReadStatus::kNumber) {
      stored = read.stored;
      for (int i = 0; i < 3; ++i) partial[i] = read.values[i];
      return read.status;
    }
    marks = marks_;
    block = block_;
    pos = pos_;
    if (!take(read.values[0], read.values[1], read.values[2])) return leave();
  }
}

}  // namespace checker

#endif  // CHECKER_NUMBER_READER_H_
