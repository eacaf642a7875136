#ifndef CHECKER_ACCOUNTS_H_
#define CHECKER_ACCOUNTS_H_

#include <array>
#include <cstdint>

namespace checker {

/// The largest bank number the account table holds, and so the largest bank count of a test.
inline constexpr std::int32_t kMaxBank = 30000;

/// One bank's account: what it still has to pay and what it still has to receive.
/// Both are 32-bit two's-complement sums that wrap around modulo 2^32. They are kept unsigned
/// so that the wrap-around is defined, and compared as signed values where they are compared.
struct Account {
  std::uint32_t debit = 0;
  std::uint32_t credit = 0;
};

/// The same, kept exactly: sums of 32-bit amounts in 64 bits, which no test and answer within
/// the judge's limits can make wrap.
struct ExactAccount {
  std::int64_t debit = 0;
  std::int64_t credit = 0;
};

/// Indexed directly by bank number 0..kMaxBank; record 0 belongs to no bank.
using AccountTable = std::array<Account, kMaxBank + 1>;
using ExactAccountTable = std::array<ExactAccount, kMaxBank + 1>;

/// Sets both fields of the accounts 1..bankCount to 0; nothing for a count below 1.
void clearAccounts(AccountTable& accounts, std::int32_t bankCount);
void clearAccounts(ExactAccountTable& accounts, std::int32_t bankCount);

/// Turns the gross sums of the accounts 1..bankCount into net positions: the smaller field
/// (by signed comparison) is taken off the larger, which keeps the difference, and becomes 0.
void netAccounts(AccountTable& accounts, std::int32_t bankCount);
void netAccounts(ExactAccountTable& accounts, std::int32_t bankCount);

/// Returns the first bank of 1..bankCount whose debit or credit is not 0, or 0 if there is none.
std::int32_t firstUncleanBank(const AccountTable& accounts, std::int32_t bankCount);
std::int32_t firstUncleanBank(const ExactAccountTable& accounts, std::int32_t bankCount);

/// True when every bank 1..bankCount has debit 0 and credit 0.
template <class Table>
bool allClean(const Table& accounts, std::int32_t bankCount) {
  return firstUncleanBank(accounts, bankCount) == 0;
}

}  // namespace checker

#endif  // CHECKER_ACCOUNTS_H_
