/*
 * Builds the short texts that go with a verdict, as fixed-size values with no heap use. Each
 * message function formats into a local Reason with a bounded snprintf and passes the returned
 * length through measured(), so the result carries both the text and the length it asked for. Text
 * taken from the answer goes through Quoted first, which bounds its size and marks where it begins
 * and ends. The wordings are fitted to kReasonMax, so a longer phrase or a wider quote has to be
 * counted again at the largest numbers.
 */
#include "reasons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace checker::reasons {

namespace {

// A reason of the length that snprintf returned for it.
Reason& measured(Reason& reason, int length) {
  // snprintf returns the length it needed, not what it stored: a text of 60 characters leaves 50
  // in the buffer and 60 here. A negative return, its error, counts as 0.
  reason.length = length < 0 ? 0 : static_cast<std::size_t>(length);
  return reason;
}

// With no default case, a compiler can warn when a new Field is not handled here.
const char* fieldName(Field field) {
  switch (field) {
    case Field::kPayer:
      return "payer";
    case Field::kPayee:
      return "payee";
    case Field::kAmount:
      break;
  }
  return "amount";
}

// A token in a reason's quotes.
struct Quoted : Quote {
  // As a temporary in a snprintf call it lives until that call has copied its text; a pointer to
  // the text must not be kept longer.
  explicit Quoted(const char* token) : Quote(token, kQuotedTokenMax) {}
};

}  // namespace

Decimal::Decimal(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters and the NUL, within the 24 of
  // `text`.
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
}

Quote::Quote(const char* token, std::size_t max) {
  constexpr std::string_view kCut = "...";
  // Below 4, a cut token would show none of its own bytes, and below 3 `max - 3` would wrap round;
  // above kFailureTokenMax, `text` would overflow.
  max = std::clamp(max, kCut.size() + 1, kFailureTokenMax);
  std::size_t length = 0;  // up to one byte beyond `max`, enough to know that it is cut
  while (length <= max && token[length] != '\0') ++length;
  std::string_view shown(token, length);
  const bool cut = shown.size() > max;
  if (cut) shown = shown.substr(0, max - kCut.size());
  // Looked for after the cut, so that only bytes that are shown decide the quote.
  const bool singleQuote = shown.find('\'') != std::string_view::npos;
  const bool doubleQuote = shown.find('"') != std::string_view::npos;
  const char quote = singleQuote && !doubleQuote ? '"' : '\'';
  std::size_t n = 0;
  text[n++] = quote;
  for (const char c : shown) text[n++] = c == quote ? '?' : c;
  if (cut) {
    for (const char c : kCut) text[n++] = c;
  }
  text[n++] = quote;
  text[n] = '\0';
}

Reason noAnswer(int error) {
  // The system's own words, cut where they would not fit.
  Reason r;
  // "no answer: " takes 11 characters, so 39 more fill the 50 exactly.
  return measured(r,
                  std::snprintf(r.text, sizeof r.text, "no answer: %.39s", std::strerror(error)));
}

Reason ownStreamAnswer() {
  Reason r;
  return measured(
      r, std::snprintf(r.text, sizeof r.text, "the answer is the checker's own output; not read"));
}

Reason noCount() {
  Reason r;
  return measured(
      r, std::snprintf(r.text, sizeof r.text, "the answer ends before its transfer count"));
}

Reason countNotANumber(const char* token) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "the transfer count %s is not a number",
                                   Quoted(token).text));
}

Reason countOutOfRange(const char* token, bool below) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "the transfer count %s is %s",
                                   Quoted(token).text, below ? "below 0" : "too large"));
}

Reason transferMissing(std::int32_t ordinal, std::int32_t count, int stored) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "transfer %d of %d is %s", ordinal, count,
                                   stored == 0 ? "missing" : "cut short"));
}

Reason transferNotANumber(std::int32_t ordinal, const char* token) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "transfer %d: not a number: %s", ordinal,
                                   Quoted(token).text));
}

Reason notABank(std::int32_t ordinal, Field field, const char* bank) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "transfer %d: unknown %s %s", ordinal,
                                   fieldName(field), Quoted(bank).text));
}

Reason amountOutOfRange(std::int32_t ordinal, const char* amount, bool below) {
  Reason r;
  // The longest case fills all 50 characters: a ten-digit ordinal, a 14-character quote and "too
  // large".
  return measured(r, std::snprintf(r.text, sizeof r.text, "transfer %d pays %s: %s", ordinal,
                                   Quoted(amount).text, below ? "below 1" : "too large"));
}

Reason unsettled(std::int32_t bank, std::int64_t debit, std::int64_t credit) {
  // The side that pays first; a rest below 0 is money beyond the bank's due.
  Reason r;
  const auto ll = [](std::int64_t v) { return static_cast<long long>(v); };
  // The order matters when both rests are nonzero: debit 3 with credit -4 reports the 3 left to
  // pay.
  if (debit > 0) {
    return measured(
        r, std::snprintf(r.text, sizeof r.text, "bank %d has %lld left to pay", bank, ll(debit)));
  }
  if (debit < 0) {
    return measured(
        r, std::snprintf(r.text, sizeof r.text, "bank %d paid %lld too much", bank, ll(-debit)));
  }
  if (credit > 0) {
    return measured(r, std::snprintf(r.text, sizeof r.text, "bank %d has %lld left to receive",
                                     bank, ll(credit)));
  }
  return measured(
      r, std::snprintf(r.text, sizeof r.text, "bank %d received %lld too much", bank, ll(-credit)));
}

Reason extraOutput(const char* token) {
  Reason r;
  return measured(r, std::snprintf(r.text, sizeof r.text, "extra output after the transfers: %s",
                                   Quoted(token).text));
}

Reason settled(std::int32_t bankCount) {
  Reason r;
  if (bankCount < 1) {
    return measured(r, std::snprintf(r.text, sizeof r.text, "the test has no banks to settle"));
  }
  if (bankCount == 1) {
    return measured(r,
                    std::snprintf(r.text, sizeof r.text, "the account of the 1 bank is settled"));
  }
  return measured(r,
                  std::snprintf(r.text, sizeof r.text, "every account of the %d banks is settled",
                                bankCount));
}

}  // namespace checker::reasons
