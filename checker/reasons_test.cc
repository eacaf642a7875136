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
constexpr std::int64_t kRest = std::int64_t{1} << 62;  // (2^31 - 1) transfers of 2^31 - 1, and more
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
      noCount(),
      ownStreamAnswer(),
      terminalAnswer(),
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
  for (const auto& c : cases) EXPECT_STREQ(unsettled(7, c.debit, c.credit).text, c.text);
}

TEST(Reasons, QuoteTokensCutToTwelveBytes) {
  EXPECT_STREQ(amountOutOfRange(3, "4294967306", false).text,
               "transfer 3 pays '4294967306': too large");
  EXPECT_STREQ(extraOutput("abcdefghijklmnop").text,
               "extra output after the transfers: 'abcdefghijkl'");
  EXPECT_STREQ(notABank(1, Field::kPayee, Decimal(-7).text).text, "transfer 1: unknown payee '-7'");
}

}  // namespace
}  // namespace checker
