#include "reasons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace checker {
namespace {

using namespace reasons;

// The largest numbers a reason can hold, and the longest token it quotes (cut to 12 bytes).
constexpr std::int32_t kOrdinal = 2147483647;
constexpr std::int32_t kBank = 30000;
// 4611686018427387904, 19 digits; its negative is printed without the sign, as an amount too much.
constexpr std::int64_t kRest = std::int64_t{1} << 62;  // (2^31 - 1) transfers of 2^31 - 1, and more
// 31 characters, so a reason shows only '-12345678901'.
const char* const kToken = "-123456789012345678901234567890";

TEST(Reasons, EveryReasonFitsWithTheLargestNumbers) {
  const Reason longest[] = {
      countNotANumber(kToken),
      countOutOfRange(kToken, true),
      countOutOfRange(kToken, false),
      transferMissing(kOrdinal, kOrdinal, 0),
      transferMissing(kOrdinal, kOrdinal, 2),
      transferNotANumber(kOrdinal, kToken),
      notABank(kOrdinal, Field::kPayer, kToken),
      notABank(kOrdinal, Field::kPayee, kToken),
      amountOutOfRange(kOrdinal, kToken, true),
      amountOutOfRange(kOrdinal, kToken, false),
      unsettled(kBank, kRest, 0),
      unsettled(kBank, -kRest, 0),
      unsettled(kBank, 0, kRest),
      unsettled(kBank, 0, -kRest),
      extraOutput(kToken),
      settled(kBank),
      settled(1),
      settled(0),
      noCount(),
      ownStreamAnswer(),
  };
  for (const Reason& r : longest) {
    EXPECT_LE(r.length, kReasonMax) << r.text;
    EXPECT_EQ(std::strlen(r.text), r.length) << r.text;  // nothing was cut
  }
  for (int error = 0; error < 200; ++error) {
    EXPECT_LE(std::strlen(noAnswer(error).text), kReasonMax) << error;
  }
}

TEST(Reasons, SayInPlainWordsWhatIsLeftOrTooMuch) {
  struct {
    std::int64_t debit, credit;
    const char* text;
  } const cases[] = {
      // debit  credit  reason
      {10, 0, "bank 7 has 10 left to pay"}, {0, 10, "bank 7 has 10 left to receive"},
      {-5, 0, "bank 7 paid 5 too much"},    {0, -5, "bank 7 received 5 too much"},
      {-5, -5, "bank 7 paid 5 too much"},  // passed on: the paying side is told first
      {3, -4, "bank 7 has 3 left to pay"},
  };
  // With 3 and -4 the debit is not 0, so the credit goes unmentioned.
  for (const auto& c : cases) EXPECT_STREQ(unsettled(7, c.debit, c.credit).text, c.text);
}

TEST(Reasons, SayHowManyBanksWereSettled) {
  EXPECT_STREQ(settled(3).text, "every account of the 3 banks is settled");
  EXPECT_STREQ(settled(2).text, "every account of the 2 banks is settled");
  EXPECT_STREQ(settled(1).text, "the account of the 1 bank is settled");
  EXPECT_STREQ(settled(0).text, "the test has no banks to settle");
  EXPECT_STREQ(settled(-4).text, "the test has no banks to settle");
}

TEST(Reasons, QuoteTokensCutToTwelveBytes) {
  EXPECT_STREQ(amountOutOfRange(3, "4294967306", false).text,
               "transfer 3 pays '4294967306': too large");
  EXPECT_STREQ(extraOutput("abcdefghijkl").text, "extra output after the transfers: 'abcdefghijkl'");
  EXPECT_STREQ(extraOutput("abcdefghijklm").text,
               "extra output after the transfers: 'abcdefghi...'");  // a cut one says so
  EXPECT_STREQ(notABank(1, Field::kPayee, Decimal(-7).text).text, "transfer 1: unknown payee '-7'");
}

// A token reads as one whatever quotes it holds.
TEST(Reasons, QuotesReadWhateverTheTokenHolds) {
  struct {
    const char* token;
    const char* quoted;
  } const cases[] = {
      // token              quoted
      {"x",                 "'x'"},
      {"'",                 "\"'\""},  // a single quote in double quotes
      {"it's",              "\"it's\""},
      {"\"",                "'\"'"},
      {"'\"",               "'?\"'"},  // both: the single quote shows as '?'
      {"''''''''''''''",    "\"'''''''''...\""},  // cut, then quoted by what is shown
      {"",                  "''"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(Quote(c.token, kQuotedTokenMax).text, c.quoted) << c.token;
  }
  EXPECT_STREQ(Quote(std::string(40, '7').c_str(), kFailureTokenMax).text,
               ("'" + std::string(27, '7') + "...'").c_str());
}

}  // namespace
}  // namespace checker
