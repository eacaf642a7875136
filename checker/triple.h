#ifndef CHECKER_TRIPLE_H_
#define CHECKER_TRIPLE_H_

#include <cstdint>

#include "number_reader.h"

namespace checker {

/// The unit of both lists: in a debt, `payer` owes `payee` the `amount`; in a transfer,
/// `payer` pays `payee` the `amount`.
struct Triple {
  std::int32_t payer = 0;
  std::int32_t payee = 0;
  std::int32_t amount = 0;
};

/// Reads `payer`, `payee` and `amount` in this order. Returns kNumber when all three were read;
/// otherwise the status of the first that was not, the numbers before it having been stored.
inline ReadStatus readTriple(NumberReader& reader, Triple& triple) {
  return reader.readThree(triple.payer, triple.payee, triple.amount);
}

}  // namespace checker

#endif  // CHECKER_TRIPLE_H_
