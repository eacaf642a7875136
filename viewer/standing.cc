/*
 * Turns a bank's two signed rests into a standing and a distance from settled, then sums these
 * over all banks; every comparison of size goes through magnitude(), so sign matters only for
 * naming the standing.
 */
#include "standing.h"

#include <algorithm>

namespace viewer {

Rests::Rests(const checker::ExactAccountTable& accounts, std::int32_t bankCount)
    : accounts_(accounts.data()),
      size_(static_cast<std::size_t>(std::clamp(bankCount, 0, checker::kMaxBank))) {}

std::uint64_t magnitude(std::int64_t v) {
  const auto bits = static_cast<std::uint64_t>(v);
  // Negating in unsigned arithmetic keeps INT64_MIN defined: it gives 2^63.
  return v < 0 ? 0u - bits : bits;
}

std::uint64_t faultOf(const BankRest& rest) {
  return std::max(magnitude(rest.toPay), magnitude(rest.toReceive));
}

Standing mainStanding(const BankRest& rest) {
  if (rest.toPay == 0 && rest.toReceive == 0) return Standing::kSettled;
  // Rests of -10 and -10 tie, so the rest to pay decides: kPaidTooMuch.
  if (magnitude(rest.toPay) >= magnitude(rest.toReceive)) {
    return rest.toPay > 0 ? Standing::kToPay : Standing::kPaidTooMuch;
  }
  return rest.toReceive > 0 ? Standing::kToReceive : Standing::kReceivedTooMuch;
}

Tally tallyOf(const Rests& rests) {
  Tally tally;
  const auto add = [&tally](Standing standing, std::int64_t rest) {
    const auto kind = static_cast<std::size_t>(standing);
    ++tally.banks[kind];
    tally.total[kind] += magnitude(rest);
  };
  for (std::size_t i = 0; i < rests.size(); ++i) {
    const BankRest rest = rests[i];
    if (rest.toPay > 0) add(Standing::kToPay, rest.toPay);
    if (rest.toPay < 0) add(Standing::kPaidTooMuch, rest.toPay);
    if (rest.toReceive > 0) add(Standing::kToReceive, rest.toReceive);
    if (rest.toReceive < 0) add(Standing::kReceivedTooMuch, rest.toReceive);
    if (rest.toPay == 0 && rest.toReceive == 0) add(Standing::kSettled, 0);
    tally.largestFault = std::max(tally.largestFault, faultOf(rest));
  }
  return tally;
}

}  // namespace viewer
