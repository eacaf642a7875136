#pragma once

#include <string>

namespace testsupport {

/// A fresh, private directory under $TMPDIR (or /tmp) that lives as long as this object.
/// The destructor removes the directory and everything in it, read-only entries included;
/// symbolic links inside it are removed themselves, never followed.
class ScopedTempDir {
 public:
  /// Creates the directory; throws std::runtime_error when it cannot be created.
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  /// Returns the absolute path of the directory, without a trailing slash.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
