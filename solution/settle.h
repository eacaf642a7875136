#ifndef SOLUTION_SETTLE_H_
#define SOLUTION_SETTLE_H_

#include <cstdint>
#include <vector>

#include "accounts.h"
#include "triple.h"

namespace solution {

/// The transfers that settle the net positions in `accounts` 1..bankCount (as netAccounts
/// leaves them): every net debtor pays straight to net creditors, so no bank both pays and
/// receives and nothing passes through a third bank. Debtors and creditors are taken in
/// increasing bank number and merged, each transfer but the last closing the account of at
/// least one of its two banks: one transfer fewer than the banks that take part, so at most
/// bankCount - 1, none of them of amount 0.
///
/// The positions are 32-bit sums that wrap around, as the checker keeps them, and so are the
/// amounts: a bank's transfers add up to its position modulo 2^32, and where only debtors or
/// only creditors are left one bank pays itself. Where no sum wraps (every bank's debts and
/// claims below 2^31) every amount is positive, no bank pays itself, and the amounts add up to
/// the sum of the net debits.
std::vector<checker::Triple> settle(const checker::AccountTable& accounts, std::int32_t bankCount);

}  // namespace solution

#endif  // SOLUTION_SETTLE_H_
