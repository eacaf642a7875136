/*
 * Compares the results of both message functions with exact strings, taking in line ends, NUL,
 * high bytes and the length at which a path starts to be cut.
 */
#include "message.h"

#include <gtest/gtest.h>

#include <string>

namespace adapters {
namespace {

TEST(Message, OneLineKeepsPrintableAsciiAndMarksEverythingElse) {
  struct Case {
    std::string text;
    std::string line;
  };
  // clang-format off
  const Case kCases[] = {
    // text                                   line
    {"transfer 3: payee 7 is not a bank",     "transfer 3: payee 7 is not a bank"},
    {"a\r\nb\n",                              "a??b?"},      // no line end survives
    {std::string("x\0y\x1a\x7f", 5),          "x?y??"},      // NUL, byte 26, DEL
    {"caf\xc3\xa9 \xff",                      "caf?? ?"},    // bytes above 127, one '?' each
    {"",                                      ""},
  };
  // clang-format on
  for (const Case& c : kCases) EXPECT_EQ(oneLine(c.text), c.line);
}

TEST(Message, FileLabelKeepsTheTailOfALongPath) {
  EXPECT_EQ(fileLabel("tests/01.in"), "tests/01.in");
  EXPECT_EQ(fileLabel("t\xe9st\n.in"), "t?st?.in");

  // A path of exactly kLabelMax bytes is still kept whole; the cut starts one byte later.
  const std::string longest(kLabelMax, 'a');
  EXPECT_EQ(fileLabel(longest), longest);
  // The path has 11 + 100 + 13 = 124 bytes, so its label is "..." and the last 57: 44 of the d's
  // and "/tests/017.in".
  const std::string path = "/var/judge/" + std::string(100, 'd') + "/tests/017.in";
  const std::string label = fileLabel(path);
  EXPECT_EQ(label.size(), kLabelMax);
  EXPECT_EQ(label.substr(0, 3), "...");
  EXPECT_EQ(path.substr(path.size() - (kLabelMax - 3)), label.substr(3));
}

}  // namespace
}  // namespace adapters
