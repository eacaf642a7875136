#ifndef VIEWER_SVG_TEXT_H_
#define VIEWER_SVG_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

// The pieces of text that go into a picture's XML. Whatever the picture quotes from a judging
// (a reason holds up to 12 bytes of the contestant's own answer) goes through svgText().

/// Returns `text` fit for XML character data and for an attribute value in either quotes:
/// '&', '<', '>', '"' and '\'' as entity references, every byte outside printable ASCII
/// (32..126) as '?', as the adapters write their messages.
std::string svgText(std::string_view text);

/// `value` in decimal.
std::string decimal(std::int64_t value);
std::string decimal(std::uint64_t value);

/// "1 bank" or "N banks": `count` and the noun, with an "s" unless the count is 1.
std::string counted(std::int64_t count, std::string_view noun);

}  // namespace viewer

#endif  // VIEWER_SVG_TEXT_H_
