#ifndef TESTMAKER_SHAPES_H_
#define TESTMAKER_SHAPES_H_

#include <cstdint>

#include "debt_list.h"
#include "draws.h"

namespace testmaker {

// The shapes of the secret tests. Each draws what it needs from `draws` and keeps every bank's
// debts and claims within the limits of constraints.h; none lets a bank owe itself.

/// `debtCount` debts between banks drawn at random, each of up to `maxAmount` (cut to what the
/// two banks have room for; a debt with no room left is drawn again).
DebtList randomDebts(Draws& draws, std::int32_t bankCount, std::int32_t debtCount,
                     std::int32_t maxAmount);

/// The banks split at random into `payerCount` that only owe and the others, which are only
/// owed; `debtCount` debts, each from a payer to a payee drawn at random, of up to `maxAmount`
/// (cut to the two banks' room, as randomDebts). No bank both owes and is owed, so the debts
/// paid as written settle every bank.
DebtList oneWayDebts(Draws& draws, std::int32_t bankCount, std::int32_t payerCount,
                     std::int32_t debtCount, std::int32_t maxAmount);

/// Every bank owes the next one of a random order: money passed on along one long chain. With
/// `sameAmount`, every link carries `maxAmount` and only the two ends have a net position;
/// otherwise each link's amount is drawn in 1..maxAmount.
DebtList chain(Draws& draws, std::int32_t bankCount, bool sameAmount, std::int32_t maxAmount);

/// Every other bank owes the bank `hub` (`owed`), or `hub` owes every other bank, amounts drawn
/// as large as the hub's total allows.
DebtList star(Draws& draws, std::int32_t bankCount, std::int32_t hub, bool owed);

/// `cycleCount` cycles of debts, each through 2..maxLength distinct banks drawn at random and
/// carrying one amount all the way round, so that every net position is zero.
DebtList zeroCycles(Draws& draws, std::int32_t bankCount, std::int32_t cycleCount,
                    std::int32_t maxLength);

/// `debtCount` debts among a few pairs of banks, each drawn in either direction: the same
/// debt many times over, and debts that cancel in part.
DebtList duplicatesAndOpposites(Draws& draws, std::int32_t bankCount, std::int32_t pairCount,
                                std::int32_t debtCount);

/// Each bank owes two others an amount of the upper half of 1..kMaxAmount each, and is owed
/// two such amounts: the largest amounts, with net positions of all sizes.
DebtList largeAmounts(Draws& draws, std::int32_t bankCount);

/// The banks in pairs drawn at random, one of each pair owing the other kMaxBankTotal in as few
/// debts as the amount limit allows: the largest net positions, whose sum is far above 2^32.
DebtList largestNets(Draws& draws, std::int32_t bankCount);

}  // namespace testmaker

#endif  // TESTMAKER_SHAPES_H_
