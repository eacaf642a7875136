#ifndef VIEWER_STANDING_H_
#define VIEWER_STANDING_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "accounts.h"

namespace viewer {

// What a judging leaves at each bank, as a picture shows it. Before any answer is applied a
// bank's account holds its net position: what it must pay, or what it must receive. Each
// transfer is taken off both: the payer's rest to pay and the payee's rest to receive. A rest
// above 0 is still to pay or to receive; below 0 it was paid or received beyond the bank's
// due, as when money is passed on through a bank that owed nothing.

/// One bank's rests, exactly as the adapters' judging keeps them.
struct BankRest {
  std::int32_t bank;
  std::int64_t toPay;
  std::int64_t toReceive;
};

/// The kinds of a bank's rest, in the order a picture lists them.
enum class Standing : std::uint8_t {
  kToPay,            // a rest to pay above 0 (for a test alone: the bank must pay)
  kToReceive,        // a rest to receive above 0 (for a test alone: the bank must receive)
  kPaidTooMuch,      // a rest to pay below 0
  kReceivedTooMuch,  // a rest to receive below 0
  kSettled,          // both rests 0
};
inline constexpr int kStandingCount = 5;

/// The rests of banks 1..N, read where the judging left them in its table, which must outlive
/// this view (it copies nothing, so that a picture adds no table of its own to the judging's).
class Rests {
 public:
  Rests() = default;
  /// The banks 1..bankCount of `accounts` (none for a count below 1).
  Rests(const checker::ExactAccountTable& accounts, std::int32_t bankCount);

  /// How many banks: N.
  std::size_t size() const { return size_; }
  /// The rests of bank `index` + 1.
  BankRest operator[](std::size_t index) const {
    const checker::ExactAccount& a = accounts_[index + 1];
    return {static_cast<std::int32_t>(index + 1), a.debit, a.credit};
  }

 private:
  const checker::ExactAccount* accounts_ = nullptr;
  std::size_t size_ = 0;
};

/// The absolute value of `v`, which every int64_t has in uint64_t.
std::uint64_t magnitude(std::int64_t v);

/// The larger of the bank's two rests in absolute value: how far it is from settled.
std::uint64_t faultOf(const BankRest& rest);

/// The standing of the larger rest (the rest to pay where both are as large); kSettled when
/// both are 0.
Standing mainStanding(const BankRest& rest);

/// How many banks have each standing by either rest (a bank that paid and received too much
/// counts under both), and the rests of each in absolute value added up; settled banks count
/// once.
struct Tally {
  std::array<std::int64_t, kStandingCount> banks{};
  std::array<std::uint64_t, kStandingCount> total{};
  std::uint64_t largestFault = 0;
};
Tally tallyOf(const Rests& rests);

}  // namespace viewer

#endif  // VIEWER_STANDING_H_
