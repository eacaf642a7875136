/*
 * Builds the debt lists of the secret tests, each from a stream of draws and a few sizes. The bank
 * totals are kept within their limit in one of two ways: by asking the list for the room two banks
 * have left before adding a debt, or by bounding the amounts beforehand so that no check is
 * needed. A list depends on the order and number of its draws, so adding, dropping or reordering
 * one changes the test made from the same seed.
 */
#include "shapes.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "constraints.h"

namespace testmaker {

namespace {

// A bank other than `bank`, drawn at random from 1..bankCount (at least 2).
std::int32_t otherBank(Draws& draws, std::int32_t bankCount, std::int32_t bank) {
  // One draw is enough: the shift moves 1 to bankCount - 1 places round the ring of banks, so it
  // reaches each other bank by exactly one shift and never comes back to `bank`. With 5 banks,
  // bank 4 and shift 3 give (3 + 3) % 5 + 1 = 2.
  const std::int32_t shift = draws.between(1, bankCount - 1);
  return (bank - 1 + shift) % bankCount + 1;
}

}  // namespace

DebtList randomDebts(Draws& draws, std::int32_t bankCount, std::int32_t debtCount,
                     std::int32_t maxAmount) {
  DebtList list(bankCount);
  // Counts debts added, not pairs drawn, so the loop ends only if the banks have room for
  // `debtCount` debts; the sizes passed in must allow for that.
  while (list.debtCount() < static_cast<std::size_t>(debtCount)) {
    const std::int32_t payer = draws.between(1, bankCount);
    const std::int32_t payee = otherBank(draws, bankCount, payer);
    const std::int32_t room = std::min(maxAmount, list.room(payer, payee));
    if (room >= 1) list.add(payer, payee, draws.between(1, room));
  }
  return list;
}

DebtList oneWayDebts(Draws& draws, std::int32_t bankCount, std::int32_t payerCount,
                     std::int32_t debtCount, std::int32_t maxAmount) {
  DebtList list(bankCount);
  // The first `payerCount` banks of the order owe and the rest are owed, so both parts need at
  // least one bank. With 1000 banks and 10 payers, payees come from places 10 to 999.
  const std::vector<std::int32_t> order = draws.permutation(bankCount);
  const auto payers = static_cast<std::uint32_t>(payerCount);
  const auto payees = static_cast<std::uint32_t>(bankCount - payerCount);
  while (list.debtCount() < static_cast<std::size_t>(debtCount)) {
    const std::int32_t payer = order[draws.below(payers)];
    const std::int32_t payee = order[payers + draws.below(payees)];
    const std::int32_t room = std::min(maxAmount, list.room(payer, payee));
    if (room >= 1) list.add(payer, payee, draws.between(1, room));
  }
  return list;
}

DebtList chain(Draws& draws, std::int32_t bankCount, bool sameAmount, std::int32_t maxAmount) {
  DebtList list(bankCount);
  const std::vector<std::int32_t> order = draws.permutation(bankCount);
  // Adds bankCount - 1 debts, none for a single bank. A bank owes at most one debt and is owed at
  // most one, so no room is asked for; `maxAmount` must itself be within the amount limit.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    list.add(order[i], order[i + 1], sameAmount ? maxAmount : draws.between(1, maxAmount));
  }
  return list;
}

DebtList star(Draws& draws, std::int32_t bankCount, std::int32_t hub, bool owed) {
  DebtList list(bankCount);
  // The hub is in all bankCount - 1 debts, so each gets at most an equal share of its total. At
  // least two banks are needed, or this divides by zero.
  const auto most = static_cast<std::int32_t>(
      std::min<std::int64_t>(validator::kMaxAmount, validator::kMaxBankTotal / (bankCount - 1)));
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    if (bank == hub) continue;
    const std::int32_t amount = draws.between(1, most);
    if (owed) {
      list.add(bank, hub, amount);
    } else {
      list.add(hub, bank, amount);
    }
  }
  return list;
}

DebtList zeroCycles(Draws& draws, std::int32_t bankCount, std::int32_t cycleCount,
                    std::int32_t maxLength) {
  DebtList list(bankCount);
  std::vector<std::int32_t> banks = draws.permutation(bankCount);
  for (std::int32_t cycle = 0; cycle < cycleCount; ++cycle) {
    // The cycle's banks: the first `length` of a partial shuffle, distinct.
    const auto length = static_cast<std::size_t>(draws.between(2, std::min(maxLength, bankCount)));
    for (std::size_t i = 0; i < length; ++i) {
      // Picks from place i to the end, i included, so places already filled stay put. Swapping
      // keeps `banks` a permutation, and the next cycle can shuffle on from it.
      const std::size_t pick = i + draws.below(static_cast<std::uint32_t>(banks.size() - i));
      std::swap(banks[i], banks[pick]);
    }
    // The smallest room on any link bounds the whole cycle, and is found before anything is added,
    // so a cycle goes in complete or not at all. The remainder closes the ring: length 3 gives
    // links 0-1, 1-2 and 2-0.
    std::int32_t amount = validator::kMaxAmount;
    for (std::size_t i = 0; i < length; ++i) {
      amount = std::min(amount, list.room(banks[i], banks[(i + 1) % length]));
    }
    // A cycle without room is dropped, not drawn again, so the list may hold fewer than
    // `cycleCount`.
    if (amount < 1) continue;
    amount = draws.between(1, amount);
    for (std::size_t i = 0; i < length; ++i) list.add(banks[i], banks[(i + 1) % length], amount);
  }
  return list;
}

DebtList duplicatesAndOpposites(Draws& draws, std::int32_t bankCount, std::int32_t pairCount,
                                std::int32_t debtCount) {
  DebtList list(bankCount);
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (std::int32_t i = 0; i < pairCount; ++i) {
    const std::int32_t one = draws.between(1, bankCount);
    // The same pair may be drawn twice, so `pairCount` is an upper bound on the different pairs.
    pairs.emplace_back(one, otherBank(draws, bankCount, one));
  }
  // Amounts small enough that no bank's totals come near the limit however the pairs fall.
  const auto most = static_cast<std::int32_t>(
      std::min<std::int64_t>(validator::kMaxAmount, validator::kMaxBankTotal / debtCount));
  for (std::int32_t i = 0; i < debtCount; ++i) {
    // A copy of the pair: the swap below turns this debt round and leaves the stored pair as it
    // was.
    auto [payer, payee] = pairs[draws.below(static_cast<std::uint32_t>(pairs.size()))];
    if (draws.below(2) == 1) std::swap(payer, payee);
    list.add(payer, payee, draws.between(1, most));
  }
  return list;
}

DebtList largeAmounts(Draws& draws, std::int32_t bankCount) {
  DebtList list(bankCount);
  // Two rounds of one debt a bank, each round a cycle through all banks in a random order.
  static_assert(2 * std::int64_t{validator::kMaxAmount} <= validator::kMaxBankTotal);
  for (int round = 0; round < 2; ++round) {
    const std::vector<std::int32_t> order = draws.permutation(bankCount);
    for (std::size_t i = 0; i < order.size(); ++i) {
      // With a limit of 10, the draw is 0 to 4 and the amount 6 to 10.
      const std::int32_t amount =
          validator::kMaxAmount - static_cast<std::int32_t>(draws.below(validator::kMaxAmount / 2));
      list.add(order[i], order[(i + 1) % order.size()], amount);
    }
  }
  return list;
}

DebtList largestNets(Draws& draws, std::int32_t bankCount) {
  DebtList list(bankCount);
  const std::vector<std::int32_t> order = draws.permutation(bankCount);
  // With an odd number of banks the last of the order has no partner and stays without debts.
  for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
    std::int64_t left = validator::kMaxBankTotal;
    while (left > 0) {
      // Full-sized debts first, then the remainder: a total of 25 with a limit of 10 is split into
      // 10, 10 and 5.
      const auto amount =
          static_cast<std::int32_t>(std::min<std::int64_t>(left, validator::kMaxAmount));
      list.add(order[i], order[i + 1], amount);
      left -= amount;
    }
  }
  return list;
}

}  // namespace testmaker
