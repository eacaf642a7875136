#ifndef CHECKER_TRIPLE_H_
#define CHECKER_TRIPLE_H_

#include <cstdint>

namespace checker {

/// The unit of both lists: in a debt, `payer` owes `payee` the `amount`; in a transfer,
/// `payer` pays `payee` the `amount`.
struct Triple {
  std::int32_t payer = 0;
  std::int32_t payee = 0;
  std::int32_t amount = 0;
};

}  // namespace checker

#endif  // CHECKER_TRIPLE_H_
