/*
 * Checks netting, clearing and the search for an unclean bank. Each netting case puts gross sums
 * into bank 1, nets that one bank and compares both fields, first with 32-bit sums, then with
 * 64-bit ones. The last test fills accounts outside the given count and expects them to be left
 * alone.
 */
#include "accounts.h"

#include <gtest/gtest.h>

#include <memory>

namespace checker {
namespace {

// Gives the stored form of a signed value modulo 2^32: -5 becomes 4294967291.
constexpr std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }

TEST(Accounts, NettingKeepsTheDifferenceOnTheLargerSideBySignedComparison) {
  struct {
    std::int32_t debit, credit;  // gross sums
    std::int32_t netDebit, netCredit;
  } const cases[] = {
      // debit        credit       net debit    net credit
      {10, 4, 6, 0},
      {4, 10, 0, 6},
      {7, 7, 0, 0},
      {-5, 3, 0, 8},                         // a negative sum is the smaller one
      {2147483647, -2147483647 - 1, -1, 0},  // the difference wraps around
      {-2147483647 - 1, 1, 0, -2147483647},  // 1 - (-2^31) wraps to -2^31 + 1
  };
  for (const auto& c : cases) {
    AccountTable accounts;
    accounts[1] = {u(c.debit), u(c.credit)};
    netAccounts(accounts, 1);
    EXPECT_EQ(accounts[1].debit, u(c.netDebit)) << c.debit << " " << c.credit;
    EXPECT_EQ(accounts[1].credit, u(c.netCredit)) << c.debit << " " << c.credit;
  }
}

TEST(Accounts, ExactNettingNeverWraps) {
  struct {
    std::int64_t debit, credit;
    std::int64_t netDebit, netCredit;
  } const cases[] = {
      // debit        credit        net debit    net credit
      {10, 4, 6, 0},
      {2147483647, -2147483648, 4294967295, 0},  // where the 32-bit sums wrap
      {-2147483648, 1, 0, 2147483649},
  };
  for (const auto& c : cases) {
    // 30001 records of 16 bytes are about 480 KB, so the table goes on the heap.
    const auto accounts = std::make_unique<ExactAccountTable>();
    (*accounts)[1] = {c.debit, c.credit};
    netAccounts(*accounts, 1);
    EXPECT_EQ((*accounts)[1].debit, c.netDebit) << c.debit << " " << c.credit;
    EXPECT_EQ((*accounts)[1].credit, c.netCredit) << c.debit << " " << c.credit;
  }
}

TEST(Accounts, OnlyBanksOneToNAreTouched) {
  AccountTable accounts;
  accounts[0] = {5, 5};
  accounts[3] = {9, 0};
  clearAccounts(accounts, 2);
  netAccounts(accounts, 2);
  // Equal fields net to 0, so a loop starting at record 0 would have lost the 5.
  EXPECT_EQ(accounts[0].debit, 5u);
  EXPECT_TRUE(allClean(accounts, 2));
  EXPECT_EQ(firstUncleanBank(accounts, 3), 3);
  // A count below 1 gives an empty range, which is clean although bank 3 still holds 9.
  EXPECT_TRUE(allClean(accounts, 0));
  EXPECT_TRUE(allClean(accounts, -7));
}

}  // namespace
}  // namespace checker
