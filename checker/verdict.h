#ifndef CHECKER_VERDICT_H_
#define CHECKER_VERDICT_H_

#include <string_view>

namespace checker {

/// The three verdicts a contestant's answer can get.
enum class Verdict {
  kInvalidBank,  // a transfer names a bank outside 1..N
  kNotCleaned,   // some account is not settled, or the answer could not be read
  kCleaningOk,   // every account is settled
};

/// The verdict's line exactly as it is stored in the verdict file, CR LF included.
/// ("Ivalid" is the verdict's established spelling: stored results depend on these bytes.)
constexpr std::string_view verdictLine(Verdict verdict) {
  switch (verdict) {
    case Verdict::kInvalidBank:
      return "Ivalid bank number!\r\n";
    case Verdict::kNotCleaned:
      return "Bank account not cleaned!\r\n";
    case Verdict::kCleaningOk:
      return "Cleaning OK!\r\n";
  }
  return {};
}

}  // namespace checker

#endif  // CHECKER_VERDICT_H_
