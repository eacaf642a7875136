#include "testsupport/scoped_temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

std::string tempRoot() {
  const char* dir = std::getenv("TMPDIR");
  std::string root = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Gives the owner full access to every directory of the tree, so that a test that made a
// directory read-only cannot keep its contents from being removed. Each directory is opened
// only once it has been made accessible. Symbolic links are not followed: symlink_status
// describes the link itself, never its target.
void makeRemovable(const fs::path& root) {
  std::vector<fs::path> folders = {root};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) continue;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
      folders.push_back(entry.path());
    }
  }
}

}  // namespace

ScopedTempDir::ScopedTempDir() {
  std::string pattern = tempRoot() + "/kit-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary directory from " + pattern + ": " +
                             std::strerror(errno));
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(buffer.data(), ec);
  path_ = ec ? std::string(buffer.data()) : absolute.string();
}

ScopedTempDir::~ScopedTempDir() {
  // A destructor must not throw; whatever cannot be removed is left behind in the temp root.
  makeRemovable(path_);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace testsupport
