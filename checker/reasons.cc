#include "reasons.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace checker::reasons {

namespace {

[[gnu::format(printf, 1, 2)]] Reason format(const char* format, ...) {
  Reason reason;
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(reason.text, sizeof reason.text, format, args);
  va_end(args);
  reason.length = length < 0 ? 0 : static_cast<std::size_t>(length);
  return reason;
}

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

long long asLL(std::int64_t v) { return static_cast<long long>(v); }

// A token in quotes, cut to kQuotedTokenMax bytes.
struct Quoted {
  char text[kQuotedTokenMax + 3];
  explicit Quoted(const char* token) {
    std::snprintf(text, sizeof text, "'%.*s'", static_cast<int>(kQuotedTokenMax), token);
  }
};

}  // namespace

Decimal::Decimal(std::int64_t value) { std::snprintf(text, sizeof text, "%lld", asLL(value)); }

Reason noAnswer(int error) {
  // The system's own words, cut where they would not fit.
  return format("no answer: %.39s", std::strerror(error));
}

Reason noCount() { return format("the answer ends before its transfer count"); }

Reason countNotANumber(const char* token) {
  return format("the transfer count %s is not a number", Quoted(token).text);
}

Reason countOutOfRange(const char* token, bool below) {
  return format("the transfer count %s is %s", Quoted(token).text,
                below ? "below 0" : "too large");
}

Reason transferMissing(std::int32_t ordinal, std::int32_t count, int stored) {
  return format("transfer %d of %d is %s", ordinal, count, stored == 0 ? "missing" : "cut short");
}

Reason transferNotANumber(std::int32_t ordinal, const char* token) {
  return format("transfer %d: not a number: %s", ordinal, Quoted(token).text);
}

Reason notABank(std::int32_t ordinal, Field field, const char* bank) {
  return format("transfer %d: unknown %s %s", ordinal, fieldName(field), Quoted(bank).text);
}

Reason amountOutOfRange(std::int32_t ordinal, const char* amount, bool below) {
  return format("transfer %d pays %s: %s", ordinal, Quoted(amount).text,
                below ? "below 1" : "too large");
}

Reason unsettled(std::int32_t bank, std::int64_t debit, std::int64_t credit) {
  // The side that pays first; a rest below 0 is money beyond the bank's due.
  if (debit > 0) return format("bank %d has %lld left to pay", bank, asLL(debit));
  if (debit < 0) return format("bank %d paid %lld too much", bank, asLL(-debit));
  if (credit > 0) return format("bank %d has %lld left to receive", bank, asLL(credit));
  return format("bank %d received %lld too much", bank, asLL(-credit));
}

Reason extraOutput(const char* token) {
  return format("extra output after the transfers: %s", Quoted(token).text);
}

Reason settled(std::int32_t bankCount) {
  return format("every account of the %d banks is settled", bankCount < 0 ? 0 : bankCount);
}

}  // namespace checker::reasons
