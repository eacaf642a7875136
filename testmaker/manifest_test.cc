// The manifest's reader takes exactly what its writer writes, and a line of another's is
// refused: the folder is then left as it is rather than judged by a misread record.

#include "manifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace testmaker {
namespace {

constexpr const char* kHeader =
    "# testmaker: the files it wrote here (path, size, FNV-1a hash of the bytes)\n";

TEST(Manifest, ReadsWhatItWrites) {
  const Manifest written = {{"sample/1-a.in", digestOf("1\n0 0 0\n")},
                            {"secret/01-b.ans", {UINT64_MAX, 0}}};
  Manifest read;
  ASSERT_TRUE(parseManifest(formatManifest(written), read));
  EXPECT_EQ(read, written);
}

TEST(Manifest, JudgesEachLine) {
  struct Case {
    const char* line;                   // after the header
    std::optional<std::uint64_t> size;  // the size read, or none when the line is refused
  };
  const Case kCases[] = {
      {"secret/a.in 21 0123456789abcdef\n", 21},
      // The size has at most 20 digits, as 2^64 - 1 has; leading zeros count.
      {"secret/a.in 00000000000000000021 0123456789abcdef\n", 21},
      {"secret/a.in 000000000000000000021 0123456789abcdef\n", std::nullopt},
      {"secret/a.in 18446744073709551615 0123456789abcdef\n", UINT64_MAX},
      {"secret/a.in 18446744073709551616 0123456789abcdef\n", std::nullopt},
      // Digits only, in both numbers; the hash has 16, in lower case.
      {"secret/a.in 21z 0123456789abcdef\n", std::nullopt},
      {"secret/a.in -21 0123456789abcdef\n", std::nullopt},
      {"secret/a.in  0123456789abcdef\n", std::nullopt},
      {"secret/a.in 21 0123456789abcdeg\n", std::nullopt},
      {"secret/a.in 21 0123456789ABCDEF\n", std::nullopt},
      {"secret/a.in 21 123456789abcdef\n", std::nullopt},
      {"secret/a.in 21 00123456789abcdef\n", std::nullopt},
      // A path under one of the two groups, a line end after every line.
      {"a.in 21 0123456789abcdef\n", std::nullopt},
      {"secret/../a.in 21 0123456789abcdef\n", std::nullopt},
      {"secret/a.in 21 0123456789abcdef", std::nullopt},
      {"secret/a.in 21 0123456789abcdef\nsecret/a.in 21 0123456789abcdef\n", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Manifest manifest;
    EXPECT_EQ(parseManifest(std::string(kHeader) + c.line, manifest), c.size.has_value());
    if (c.size) {
      ASSERT_EQ(manifest.count("secret/a.in"), 1u);
      EXPECT_EQ(manifest.at("secret/a.in"), (FileDigest{*c.size, 0x0123456789abcdefu}));
    }
  }
}

}  // namespace
}  // namespace testmaker
