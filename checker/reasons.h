#ifndef CHECKER_REASONS_H_
#define CHECKER_REASONS_H_

#include <cstddef>
#include <cstdint>

namespace checker {

// The reasons given with a contestant's verdict, in plain words. Judges show them to the
// contestant, and some keep no more than kReasonMax characters of one, so each fits in that
// with the largest numbers it can hold: a transfer's ordinal and count up to 2^31 - 1, a bank up
// to 30000, an account's rest up to 2^62, and a quoted token of kQuotedTokenMax bytes.
// Judge-side failures are not reasons: they name the file and the place at fault, at length.

/// The most characters of a reason.
inline constexpr std::size_t kReasonMax = 50;
/// The most bytes of the answer's own text that a reason quotes.
inline constexpr std::size_t kQuotedTokenMax = 12;
/// The most bytes of a file's text that a judge-side failure quotes.
inline constexpr std::size_t kFailureTokenMax = 30;

/// A reason, NUL-terminated. `length` is what the formatting asked for, so that a reason
/// that had to be cut (which none may be) shows as longer than kReasonMax.
struct Reason {
  char text[kReasonMax + 1];
  std::size_t length;
};

/// The field of a transfer that a reason names.
enum class Field { kPayer, kPayee, kAmount };

namespace reasons {

// A reason quotes the answer's own text where it has it (a token that is no number, a number
// out of range by its digits), cut to kQuotedTokenMax bytes; a number that was read as a value
// it quotes in decimal. Each `token` below is such a text, as Quote takes it.

/// A value as a token: its decimal form.
struct Decimal {
  char text[24];
  explicit Decimal(std::int64_t value);
};

/// A token in quotes, as every message shows one, so that it reads as one whatever it holds:
/// in single quotes, or in double quotes when it holds a single quote but no double quote
/// (holding both, each single quote in it shows as '?'); a token longer than `max` bytes
/// (at most kFailureTokenMax) as its first `max - 3` and "...", so that a cut one never reads
/// as whole. The token's bytes are printable ASCII already (NumberReader::takeToken).
struct Quote {
  char text[kFailureTokenMax + 3];
  Quote(const char* token, std::size_t max);
};

/// The answer file could not be opened; `error` is the errno of the opening.
Reason noAnswer(int error);
/// The answer is the program's own standard output or error, which is never read.
Reason ownStreamAnswer();
/// The answer holds nothing but white space, or nothing at all.
Reason noCount();
/// The transfer count is `token`, which is no number.
Reason countNotANumber(const char* token);
/// The transfer count `token` is below 0, or (not `below`) above 2^31 - 1.
Reason countOutOfRange(const char* token, bool below);
/// The answer ends before transfer `ordinal` of `count`, of which `stored` numbers are there.
Reason transferMissing(std::int32_t ordinal, std::int32_t count, int stored);
/// A number of transfer `ordinal` is `token`, which is no number.
Reason transferNotANumber(std::int32_t ordinal, const char* token);
/// The payer or the payee of transfer `ordinal`, given as the token `bank`, is not a bank of
/// the test.
Reason notABank(std::int32_t ordinal, Field field, const char* bank);
/// The amount of transfer `ordinal`, given as the token `amount`, is below 1, or (not
/// `below`) above 2^31 - 1.
Reason amountOutOfRange(std::int32_t ordinal, const char* amount, bool below);
/// Bank `bank` is left with `debit` still to pay and `credit` still to receive, one of them
/// not 0: a negative rest is what it paid or received beyond its due.
Reason unsettled(std::int32_t bank, std::int64_t debit, std::int64_t credit);
/// The answer settles every account but goes on after its last transfer with `token`.
Reason extraOutput(const char* token);
/// Every account of the test's `bankCount` banks is settled (a count below 1: there is none).
Reason settled(std::int32_t bankCount);

}  // namespace reasons

}  // namespace checker

#endif  // CHECKER_REASONS_H_
