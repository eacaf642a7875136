/*
 * Turns the text of a test into the text of its settlement. One account table passes through
 * loading, netting and settling in that order, and the transfers are then formatted. A loading
 * failure returns early with the checker's message and an empty answer.
 */
#include "solve.h"

#include <charconv>
#include <memory>
#include <system_error>

#include "accounts.h"
#include "judge.h"
#include "number_reader.h"
#include "settle.h"

namespace solution {

namespace {

void appendNumber(std::string& out, std::int32_t value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating null, so the end pointer marks the length; the longest value,
  // -2147483648, takes 11 characters.
  out.append(digits, end.ptr);
}

}  // namespace

Solution solve(checker::ByteSource& test, const char* label) {
  // Kept off the stack, which they would take some 370 KiB of.
  const auto reader = std::make_unique<checker::NumberReader>(test);
  const auto accounts = std::make_unique<checker::AccountTable>();
  checker::FileLabels labels;
  labels.test = label;

  Solution solution;
  std::int32_t bankCount = 0;
  checker::Outcome outcome;
  if (!checker::loadDebts(*reader, *accounts, bankCount, outcome, labels)) {
    solution.error = outcome.detail;
    return solution;
  }
  // Without netting, a bank with both debit and credit would enter settle's debtors and creditors
  // alike.
  checker::netAccounts(*accounts, bankCount);
  solution.answer = formatTransfers(settle(*accounts, bankCount));
  solution.solved = true;
  return solution;
}

void appendLines(std::string& out, std::int32_t first, std::span<const checker::Triple> triples) {
  // sizeof counts the literal's null too, giving 24 bytes a line, which leaves room for the sign
  // of -2147483648.
  out.reserve(out.size() + 16 + triples.size() * sizeof("30000 30000 2147483647\n"));
  appendNumber(out, first);
  out += '\n';
  for (const checker::Triple& t : triples) {
    appendNumber(out, t.payer);
    out += ' ';
    appendNumber(out, t.payee);
    out += ' ';
    appendNumber(out, t.amount);
    out += '\n';
  }
}

std::string formatTransfers(std::span<const checker::Triple> transfers) {
  std::string out;
  appendLines(out, static_cast<std::int32_t>(transfers.size()), transfers);
  return out;
}

}  // namespace solution
