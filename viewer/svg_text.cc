/*
 * Builds the picture's text: quoted strings are flattened and then escaped, and numbers become
 * plain digits.
 */
#include "svg_text.h"

#include <charconv>

#include "message.h"
#include "xml_text.h"

namespace viewer {

std::string svgText(std::string_view text) {
  std::string escaped;
  // Apostrophes are replaced after the other escaping, or the '&' of "&apos;" would itself be
  // escaped.
  for (const char c : adapters::xmlEscaped(adapters::oneLine(text))) {
    if (c == '\'') {
      escaped += "&apos;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

namespace {

template <class Integer>
std::string digitsOf(Integer value) {
  // The longest values, INT64_MIN and the largest uint64_t, take 20 characters, so the conversion
  // always fits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

}  // namespace

std::string decimal(std::int64_t value) { return digitsOf(value); }
std::string decimal(std::uint64_t value) { return digitsOf(value); }

std::string counted(std::int64_t count, std::string_view noun) {
  std::string text = decimal(count) + " ";
  text += noun;
  if (count != 1) text += 's';
  return text;
}

}  // namespace viewer
