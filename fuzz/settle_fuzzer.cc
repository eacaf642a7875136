// Solves arbitrary bytes as a test, in memory, with the reference solution's core, and judges
// the answer with the checker's: whatever the test holds, an answer must be accepted once the
// test can be read, whatever its sums wrap to, with no more transfers than the banks that take
// part and none of amount 0; for a test that the validator passes, the answer keeps the
// statement's promise: at most N - 1 transfers, every amount positive, no bank both paying and
// receiving. Neither the answer nor the failure may depend on how the bytes are cut into pieces.
//
// Input: one byte for the piece size, then the test.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "accounts.h"
#include "byte_source.h"
#include "failure.h"
#include "fuzz_input.h"
#include "judge.h"
#include "piece_source.h"
#include "solve.h"
#include "validate.h"

namespace {

struct Transfer {
  std::int32_t payer = 0;
  std::int32_t payee = 0;
  std::int32_t amount = 0;
};

// The answer read back by its layout: the count, then one transfer a line, LF line ends.
std::vector<Transfer> parseAnswer(std::string_view answer) {
  const char* p = answer.data();
  const char* const end = p + answer.size();
  const auto number = [&](std::int32_t& value, char after) {
    const std::from_chars_result r = std::from_chars(p, end, value);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != after) {
      fuzz::fail("settle", "the answer is not laid out as it should be at byte %td",
                 p - answer.data());
    }
    p = r.ptr + 1;
  };
  std::int32_t count = 0;
  number(count, '\n');
  std::vector<Transfer> transfers(static_cast<std::size_t>(count));
  for (Transfer& t : transfers) {
    number(t.payer, ' ');
    number(t.payee, ' ');
    number(t.amount, '\n');
  }
  if (p != end) fuzz::fail("settle", "the answer goes on after its %d transfers", count);
  return transfers;
}

checker::AccountTables judging;
checker::AccountTable accounts;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::array<std::size_t, 1> cut = {input.takePieceSize()};
  const std::string_view test = input.rest();

  fuzz::PieceSource pieces(test, cut, false);
  const solution::Solution solution = solution::solve(pieces, "t");
  checker::MemorySource whole(test);
  const solution::Solution wholeSolution = solution::solve(whole, "t");
  if (solution.solved != wholeSolution.solved || solution.answer != wholeSolution.answer ||
      solution.error != wholeSolution.error) {
    fuzz::fail("settle", "in pieces of %zu bytes the solution differs", cut[0]);
  }
  if (!solution.solved) return 0;

  checker::MemorySource testAgain(test);
  checker::MemorySource answer(solution.answer);
  const checker::Outcome outcome = checker::judge(testAgain, &answer, judging);
  if (outcome.finding != checker::Finding::kSettled)
    fuzz::fail("settle", "not accepted: %s", outcome.detail);

  // The net positions, as the checker leaves them, to hold the transfers against.
  checker::MemorySource netted(test);
  const auto reader = std::make_unique<checker::NumberReader>(netted);
  std::int32_t n = 0;
  checker::Outcome loaded;
  if (!checker::loadDebts(*reader, accounts, n, loaded))
    fuzz::fail("settle", "not loaded: %s", loaded.detail);
  checker::netAccounts(accounts, n);
  std::int64_t taking = 0;
  for (std::int32_t bank = 1; bank <= n; ++bank) {
    const checker::Account& a = accounts[static_cast<std::size_t>(bank)];
    taking += a.debit != 0 || a.credit != 0;
  }

  const std::vector<Transfer> transfers = parseAnswer(solution.answer);
  if (static_cast<std::int64_t>(transfers.size()) > taking) {
    fuzz::fail("settle", "%zu transfers among %lld banks", transfers.size(),
               static_cast<long long>(taking));
  }
  checker::MemorySource validated(test);
  const bool valid = validator::validateTest(validated).valid();
  if (valid && taking > 0 && static_cast<std::int64_t>(transfers.size()) > taking - 1) {
    fuzz::fail("settle", "%zu transfers among %lld banks", transfers.size(),
               static_cast<long long>(taking));
  }
  for (const Transfer& t : transfers) {
    if (t.amount == 0) fuzz::fail("settle", "a transfer of 0");
    if (!valid) continue;
    const checker::Account& from = accounts[static_cast<std::size_t>(t.payer)];
    const checker::Account& to = accounts[static_cast<std::size_t>(t.payee)];
    if (t.amount < 0 || from.debit == 0 || to.credit == 0) {
      fuzz::fail("settle", "transfer %d %d %d: not from a net debtor to a net creditor", t.payer,
                 t.payee, t.amount);
    }
  }
  return 0;
}
