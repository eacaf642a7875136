#include "write_test_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "file_bytes.h"
#include "manifest.h"
#include "output_folder.h"

namespace testmaker {

namespace {

namespace fs = std::filesystem;

// Messages name paths with "/" on every platform (generic_string), as the Linux build does.

// The changes a run makes to the output folder, each undone in reverse order when a later one
// fails, so that a failed run leaves the folder as it found it.
class Changes {
 public:
  explicit Changes(fs::path dir) : dir_(std::move(dir)), staging_(dir_ / kStagingName) {}
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;
  ~Changes() {
    if (!committed_) undo();
  }

  std::string error;  // the first change that failed: its path and why

  const fs::path& staging() const { return staging_; }

  /// Creates `folder` and any folder above it that is missing.
  bool createFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code failure;
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, failure));
         at = at.parent_path()) {
      missing.push_back(at);
      if (at == at.parent_path()) break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
      if (!fs::create_directory(*at, failure) || failure) {
        return fail(*at, failure ? failure.message() : std::strerror(EEXIST));
      }
      created_.push_back(*at);
    }
    return true;
  }

  /// Writes `bytes` into the working folder as the file that will stand at `path` under DIR.
  bool stage(const std::string& path, std::string_view bytes) {
    const fs::path file = staging_ / "new" / path;
    if (!createFolders(file.parent_path())) return false;
    if (const int written = writeNewFile(file.string(), bytes); written != 0) {
      return fail(dir_ / path, std::string("cannot be written: ") + std::strerror(written));
    }
    return true;
  }

  /// Moves the file `path` under DIR into the working folder, out of the way of the new set.
  bool setAside(const std::string& path) {
    const fs::path kept = staging_ / "old" / path;
    return createFolders(kept.parent_path()) && move(dir_ / path, kept);
  }

  /// Moves the staged file `path` into its place under DIR.
  bool putInPlace(const std::string& path) {
    const fs::path place = dir_ / path;
    return createFolders(place.parent_path()) && move(staging_ / "new" / path, place);
  }

  /// Keeps every change, then removes the working folder, which holds the earlier files only.
  /// A working folder that cannot be removed is an error, but the set stands.
  bool commit() {
    committed_ = true;
    std::error_code failure;
    fs::remove_all(staging_, failure);
    if (failure) return fail(staging_, "cannot be removed: " + failure.message() +
                                           "; the set is written");
    return true;
  }

 private:
  bool fail(const fs::path& path, const std::string& why) {
    if (error.empty()) error = path.generic_string() + ": " + why;
    return false;
  }

  bool move(const fs::path& from, const fs::path& to) {
    std::error_code failure;
    fs::rename(from, to, failure);
    if (failure) return fail(from, "cannot be moved to " + to.generic_string() + ": " +
                                       failure.message());
    moved_.emplace_back(from, to);
    return true;
  }

  // Moves every file back, then removes what the run wrote and the folders it made. If a file
  // cannot be moved back, the working folder, which may hold an earlier file, is kept.
  void undo() {
    std::error_code failure;
    bool movedBack = true;
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
      fs::rename(it->second, it->first, failure);
      if (failure) {
        movedBack = false;
        fail(it->second, "cannot be moved back to " + it->first.generic_string() + ": " +
                             failure.message() + "; the earlier files are kept in " +
                             staging_.generic_string());
      }
    }
    // A working folder that was there before is another run's, and is not this one's to remove.
    const bool stagingMade = std::find(created_.begin(), created_.end(), staging_) != created_.end();
    if (movedBack && stagingMade) fs::remove_all(staging_, failure);
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) fs::remove(*it, failure);
  }

  fs::path dir_;
  fs::path staging_;
  std::vector<fs::path> created_;                      // in the order made
  std::vector<std::pair<fs::path, fs::path>> moved_;  // from, to; in the order moved
  bool committed_ = false;
};

// Writes `files` and the manifest into the working folder, sets the earlier files aside and
// puts the new ones in their places; stops at the first change that fails.
bool replaceSet(Changes& changes, const std::vector<std::pair<std::string, const std::string*>>& files,
                const std::string& manifestText, const std::vector<std::string>& earlier) {
  if (!changes.createFolders(changes.staging()) || !changes.stage(kManifestName, manifestText)) {
    return false;
  }
  for (const auto& [path, bytes] : files) {
    if (!changes.stage(path, *bytes)) return false;
  }
  for (const std::string& path : earlier) {
    if (!changes.setAside(path)) return false;
  }
  if (!changes.putInPlace(kManifestName)) return false;
  for (const auto& [path, bytes] : files) {
    if (!changes.putInPlace(path)) return false;
  }
  return changes.commit();
}

}  // namespace

bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error) {
  Manifest manifest;
  std::vector<std::pair<std::string, const std::string*>> files;
  for (const Test& test : tests) {
    for (const auto& [extension, bytes] : {std::pair{".in", &test.input}, {".ans", &test.answer}}) {
      const std::string path = test.group + "/" + test.name + extension;
      manifest[path] = digestOf(*bytes);
      files.emplace_back(path, bytes);
    }
  }
  std::set<std::string> setPaths;
  for (const auto& [path, digest] : manifest) setPaths.insert(path);

  const OutputFolder folder = inspectOutputFolder(dir, setPaths);
  if (!folder.writable()) {
    error = folder.refusal;
    return false;
  }
  // Every change is undone when the run fails, as `changes` goes.
  Changes changes{fs::path(dir)};
  if (!replaceSet(changes, files, formatManifest(manifest), folder.earlier)) {
    error = changes.error;
    return false;
  }
  return true;
}

}  // namespace testmaker
