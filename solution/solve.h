#ifndef SOLUTION_SOLVE_H_
#define SOLUTION_SOLVE_H_

#include <cstdint>
#include <span>
#include <string>

#include "byte_source.h"
#include "triple.h"

namespace solution {

/// What solving a test gave: the answer, or why there is none.
struct Solution {
  bool solved = false;
  std::string answer;  // the transfer list, as formatTransfers writes it
  std::string error;   // one line, no line end, naming the test first: "bank.inp: debt 3: ..."
};

/// Reads the test from `test` as the checker reads it (the number syntax, the bank count, the
/// debts up to the terminator; nothing after it), nets every bank's position by the checker's
/// rules and settles the positions (settle.h). Fails, naming the test by `label`, where the
/// checker finds the test at fault: no bank count or one above kMaxBank, a debt cut short or
/// naming a bank outside 1..N, a read error.
Solution solve(checker::ByteSource& test, const char* label);

/// Appends the layout that both lists take as the kit writes them: `first` (the bank count of a
/// test, the transfer count of an answer) on a line of its own, then one triple a line as
/// "payer payee amount", single blanks between the numbers, every line ending in LF.
void appendLines(std::string& out, std::int32_t first, std::span<const checker::Triple> triples);

/// The transfer list as a solution writes it: the count of transfers on the first line, then
/// the transfers as appendLines lays them out.
std::string formatTransfers(std::span<const checker::Triple> transfers);

}  // namespace solution

#endif  // SOLUTION_SOLVE_H_
