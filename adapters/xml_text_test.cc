#include "xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace adapters {
namespace {

TEST(XmlText, EscapesMarkupAndControlBytes) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // clang-format off
  const Case kCases[] = {
    // text                                escaped
    {"plain 'quoted' text",                "plain 'quoted' text"},
    {"a & b < c > d \"e\"",                "a &amp; b &lt; c &gt; d &quot;e&quot;"},
    {"&amp;",                              "&amp;amp;"},             // escaped again, not kept
    {std::string("\0\t\n\r\x1a\x1f ", 7),  "...... "},               // 0-31 forbidden or unsafe
    {"\x7f\x80\xff",                       "\x7f\x80\xff"},          // left for the encoding
  };
  // clang-format on
  for (const Case& c : kCases) EXPECT_EQ(xmlEscaped(c.text), c.escaped);
}

}  // namespace
}  // namespace adapters
