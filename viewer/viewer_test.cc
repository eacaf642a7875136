// The picture's pieces: the banks' standings, the escaping of its text, and the picture as a
// whole, drawn from judgings in memory by the adapters' rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "judge.h"
#include "judge_files.h"
#include "picture.h"
#include "standing.h"
#include "svg_text.h"

namespace viewer {
namespace {

// Checks each case by itself, then puts all of them in one account table and tallies that. The
// banks must be numbered from 1 without a gap, since Rests reads entries 1 to cases.size().
TEST(Standing, TheLargerRestDecidesAndEveryRestIsTallied) {
  struct Case {
    BankRest rest;
    Standing standing;
    std::uint64_t fault;
  };
  const std::vector<Case> cases = {
      // bank  to pay  to receive   standing                    fault
      {{1, 0, 0}, Standing::kSettled, 0},
      {{2, 7, 0}, Standing::kToPay, 7},
      {{3, 0, 5}, Standing::kToReceive, 5},
      {{4, -10, -10}, Standing::kPaidTooMuch, 10},  // passed 10 on: paid first
      {{5, -3, -4}, Standing::kReceivedTooMuch, 4},
      {{6, 2, -9}, Standing::kReceivedTooMuch, 9},
      {{7, INT64_MIN, 0}, Standing::kPaidTooMuch, std::uint64_t{1} << 63},  // no overflow
  };
  static checker::ExactAccountTable accounts;
  for (const Case& c : cases) {
    EXPECT_EQ(mainStanding(c.rest), c.standing) << "bank " << c.rest.bank;
    EXPECT_EQ(faultOf(c.rest), c.fault) << "bank " << c.rest.bank;
    accounts[static_cast<unsigned>(c.rest.bank)] = {c.rest.toPay, c.rest.toReceive};
  }
  // Banks 2 and 6 have a rest to pay and bank 3 one to receive. Banks 4 and 5 count under both
  // kinds of "too much", bank 7 only under paid and bank 6 also under received, so the counts add
  // up to 10 for 7 banks.
  const Tally tally = tallyOf(Rests(accounts, static_cast<std::int32_t>(cases.size())));
  // to pay, to receive, paid too much, received too much, settled
  EXPECT_EQ(tally.banks, (std::array<std::int64_t, 5>{2, 1, 3, 3, 1}));
  EXPECT_EQ(tally.total[static_cast<int>(Standing::kReceivedTooMuch)], 10u + 4u + 9u);
  EXPECT_EQ(tally.largestFault, std::uint64_t{1} << 63);
}

TEST(SvgText, EscapesMarkupAndQuotesAndHidesWhatIsNotPrintableAscii) {
  EXPECT_EQ(svgText("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&apos;d");
  // The length is given because the text starts with a zero byte, where a plain literal would end.
  EXPECT_EQ(svgText(std::string("\0\x1f\x7f\xe9x", 5)), "????x");
  EXPECT_EQ(counted(1, "bank"), "1 bank");
  EXPECT_EQ(counted(0, "bank"), "0 banks");
}

// Shared by every judging here. A scene's rests point into this table, so each scene must be drawn
// before sceneOf() is called again.
checker::AccountTables tables;

// The scene of `answer` judged against `test` by the adapters' rules, or of the test alone.
Scene sceneOf(const std::string& test, const std::string* answer) {
  checker::MemorySource testSource(test);
  checker::MemorySource answerSource(answer != nullptr ? std::string_view(*answer) : "");
  Scene scene;
  scene.withAnswer = answer != nullptr;
  // A null answer source is what asks for the test alone; an empty answer would still be an
  // answer.
  scene.outcome = checker::judge(testSource, answer != nullptr ? &answerSource : nullptr, tables, 0,
                                 {}, adapters::kStatementRules);
  scene.rests = Rests(tables.exact, scene.outcome.bankCount);
  return scene;
}

// The expected texts often start with '>' and end with the closing tag, so that a match covers the
// whole text: ">6 still to pay" is not found in "16 still to pay".
bool holds(const std::string& picture, const std::string& text) {
  return picture.find(text) != std::string::npos;
}

// In the test bank 1 must pay 10 and bank 3 must receive 10, while bank 2 gets and gives 10 and so
// nets to 0. Passing the money through bank 2 settles banks 1 and 3 but leaves bank 2 at -10 on
// both sides.
TEST(Picture, ShowsWhatTheAnswerLeavesAtEachBank) {
  const std::string test = "3\n1 2 10\n2 3 10\n0 0 0\n";
  const std::string through = "2\n1 2 10\n2 3 10\n";
  const std::string picture = drawPicture(sceneOf(test, &through));
  EXPECT_TRUE(holds(picture,
                    "<title>Wrong answer (Bank account not cleaned!): bank 2 paid 10 too much"
                    "</title>"));
  EXPECT_TRUE(holds(picture, ">paid 10 too much, received 10 too much</text>"));
  EXPECT_TRUE(holds(picture, ">settled: 2 banks</text>"));

  // The second amount is 2^32 + 10, which would pass for 10 if it were cut to 32 bits. Only the
  // first transfer counts, leaving 10 - 4 = 6 on each side.
  const std::string outOfRange = "2\n1 3 4\n1 3 4294967306\n";
  const std::string cut = drawPicture(sceneOf(test, &outOfRange));
  EXPECT_TRUE(holds(cut, "transfer 2 pays &apos;4294967306&apos;: too large</title>"));
  EXPECT_TRUE(holds(cut, ">6 still to pay</text>")) << "the first transfer is taken off";
  EXPECT_TRUE(holds(cut, ">6 still to receive</text>"));

  const std::string alone = drawPicture(sceneOf(test, nullptr));
  EXPECT_TRUE(holds(alone, "<title>The test: 3 banks</title>"));
  EXPECT_TRUE(holds(alone, ">must pay 10</text>"));
  EXPECT_TRUE(holds(alone, ">nothing to pay or receive: 1 bank</text>"));
}

// The grid has exactly kMaxMapCells banks, so its map is not grouped, but 2500 banks in at most
// 300 columns need 9 to a column.
TEST(Picture, DrawsTheGridTestAsItsGridAndGroupsLargeTests) {
  std::string grid = "2500\n";
  for (int bank = 1; bank <= 2500; ++bank) {
    // The banks form a ring, the last one paying bank 1. Banks 2 to 2500 each pay one more than
    // they receive, and bank 1 is left to receive 2499.
    grid += std::to_string(bank) + " " + std::to_string(bank % 2500 + 1) + " " +
            std::to_string(bank) + "\n";
  }
  grid += "0 0 0\n";
  const std::string gridPicture = drawPicture(sceneOf(grid, nullptr));
  EXPECT_TRUE(holds(gridPicture, "Every bank by its number, 50 to a row</text>"));
  EXPECT_TRUE(holds(gridPicture, "(a column for every 9 banks)"));

  const std::string nothing = "0\n";
  // With 30000 banks both views are grouped: 30000 / 2500 = 12 to a cell and 30000 / 300 = 100 to
  // a column. The answer has no transfers, so banks 1 and 30000 keep their rests of 5 and the
  // other 29998 are settled.
  const std::string most = drawPicture(sceneOf("30000\n1 30000 5\n0 0 0\n", &nothing));
  EXPECT_TRUE(holds(most, "each cell 12 banks in the colour of the one farthest from settled"));
  EXPECT_TRUE(holds(most, "(a column for every 100 banks)"));
  EXPECT_TRUE(holds(most, ">settled: 29998 banks</text>"));
}

TEST(Picture, DrawsATestOfOneBankAndAJudgingOfNone) {
  const std::string answer = "0\n";
  const std::string one = drawPicture(sceneOf("1\n0 0 0\n", &answer));
  EXPECT_TRUE(holds(one, "<title>Accepted (Cleaning OK!)"));
  EXPECT_TRUE(holds(one, "Every bank by its number, 1 to a row</text>"));

  // The adapters take a test of no bank as broken, so clearview never draws one; the drawing
  // itself holds up all the same.
  Scene none;
  none.withAnswer = true;
  none.outcome.finding = checker::Finding::kSettled;
  const std::string empty = drawPicture(none);
  EXPECT_TRUE(holds(empty, ">The test has no banks.</text>"));
  EXPECT_TRUE(empty.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace viewer
