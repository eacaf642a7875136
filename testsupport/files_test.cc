/*
 * Checks the file helpers on real files, in a fresh temporary directory for each test.
 */
#include "testsupport/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "testsupport/scoped_temp_dir.h"

namespace testsupport {
namespace {

TEST(FilesTest, BytesSurviveExactly) {
  ScopedTempDir dir;
  const std::string path = dir.path() + "/bytes";
  // CR LF, a NUL and byte 26 must not be translated or cut.
  const std::string bytes(
      "1\r\n\0\x1a"
      "2\n",
      7);
  // The explicit length 7 carries the string past its NUL, where it would otherwise end after 3
  // bytes. The literal is split so that \x1a does not take the 2 as another hex digit.
  writeFile(path, bytes);
  EXPECT_EQ(readFile(path), bytes);
  writeFile(path, "x");  // a second write truncates
  EXPECT_EQ(readFile(path), "x");
}

TEST(FilesTest, ExistenceDoesNotFollowLinks) {
  ScopedTempDir dir;
  EXPECT_FALSE(fileExists(dir.path() + "/missing"));
  EXPECT_TRUE(fileExists(dir.path()));
  ASSERT_EQ(symlink("nowhere", (dir.path() + "/dangling").c_str()), 0);
  EXPECT_TRUE(fileExists(dir.path() + "/dangling"));
}

TEST(FilesTest, FailuresThrow) {
  ScopedTempDir dir;
  EXPECT_THROW(readFile(dir.path() + "/missing"), std::runtime_error);
  // On Linux a directory opens read-only and only the read fails, so this reaches the later throw.
  EXPECT_THROW(readFile(dir.path()), std::runtime_error);
  EXPECT_THROW(writeFile(dir.path() + "/no/such/dir", "x"), std::runtime_error);
}

}  // namespace
}  // namespace testsupport
