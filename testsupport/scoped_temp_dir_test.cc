/*
 * Tests that temporary directories are distinct and empty at first, and that destroying one clears
 * its tree without following links. The second test builds a tree with read-only entries and
 * outward links in an inner scope, then inspects both sides after that scope ends.
 */
#include "testsupport/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testsupport/files.h"

namespace testsupport {
namespace {

TEST(ScopedTempDirTest, EachIsFreshAndEmpty) {
  ScopedTempDir a;
  ScopedTempDir b;
  EXPECT_NE(a.path(), b.path());
  EXPECT_EQ(a.path().front(), '/');
  EXPECT_EQ(rmdir(a.path().c_str()), 0);  // succeeds only on an empty directory
  // Made again so that the destructor of a finds its directory in place.
  ASSERT_EQ(mkdir(a.path().c_str(), 0700), 0);
}

TEST(ScopedTempDirTest, RemovesAWholeTreeButNothingOutsideIt) {
  ScopedTempDir outside;
  const std::string keep = outside.path() + "/keep";
  writeFile(keep + "-file", "kept");
  ASSERT_EQ(mkdir(keep.c_str(), 0700), 0);
  writeFile(keep + "/inner", "kept too");

  std::string path;
  {
    ScopedTempDir dir;
    path = dir.path();
    const std::string sub = path + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    writeFile(sub + "/read-only", "x");
    ASSERT_EQ(chmod((sub + "/read-only").c_str(), 0400), 0);
    ASSERT_EQ(mkdir((sub + "/locked").c_str(), 0700), 0);
    writeFile(sub + "/locked/file", "x");
    // Done after the file is written: without write permission on the directory, an ordinary user
    // can neither add nor remove entries in it.
    ASSERT_EQ(chmod((sub + "/locked").c_str(), 0500), 0);
    // Links out of the tree must go without touching what they point at.
    ASSERT_EQ(symlink(keep.c_str(), (sub + "/link-to-dir").c_str()), 0);
    ASSERT_EQ(symlink((keep + "-file").c_str(), (path + "/link-to-file").c_str()), 0);
  }
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(readFile(keep + "-file"), "kept");
  EXPECT_EQ(readFile(keep + "/inner"), "kept too");
  struct stat info;
  ASSERT_EQ(stat(keep.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace testsupport
