/*
 * Decides whether a run may write into the output folder, by walking the folder and its two groups
 * without changing them. The manifest is read first, because it determines how the group files are
 * judged: by recorded path and digest when there is one, by name alone when there is none. Entries
 * that pass are collected in the result as replaceable, and the first refusal ends the walk. The
 * collected list is therefore meaningful only when the result is writable.
 */
#include "output_folder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>

#include "file_bytes.h"
#include "manifest.h"

namespace testmaker {

namespace {

namespace fs = std::filesystem;

// Messages name paths with "/" on every platform (generic_string), as the Linux build does.
constexpr const char* kLeftAsItIs = "; the folder is left as it is";

// The entries of `folder` in the order of their names, or the error that stopped the listing.
std::vector<fs::directory_entry> sortedEntries(const fs::path& folder, std::error_code& failure) {
  std::vector<fs::directory_entry> entries;
  // The error_code overloads keep the listing from throwing; after an error the entries read so
  // far are returned with `failure` set.
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    entries.push_back(*it);
  }
  // The file system lists entries in no particular order, so without the sort the file named in a
  // refusal could differ from machine to machine.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.path().filename().generic_string() < b.path().filename().generic_string();
  });
  return entries;
}

// What kind of object `path` is, for a message about one that is not a plain file.
const char* kindOf(fs::file_status status) {
  // Links are recognised only in a status from symlink_status(), since status() follows a link and
  // reports its target.
  if (fs::is_symlink(status)) return "is a symbolic link";
  if (fs::is_directory(status)) return "is a folder";
  return "is not a plain file";
}

// One object serves one inspection: result_ and manifest_ build up during run() and are not reset.
class Inspection {
 public:
  Inspection(const fs::path& dir, const std::set<std::string>& setPaths)
      : dir_(dir), setPaths_(setPaths) {}

  OutputFolder run() {
    std::error_code failure;
    // status() follows links, so the output folder itself may be a link to a folder, unlike the
    // entries inside it.
    const fs::file_status status = fs::status(dir_, failure);
    if (fs::exists(status)) {
      result_.exists = true;
      if (!fs::is_directory(status)) {
        refuse(dir_, "is not a folder");
      } else if (readManifest()) {
        inspectTop();
      }
    } else if (status.type() != fs::file_type::not_found) {
      // A folder that is simply absent skips this branch and leaves the refusal empty, so it
      // counts as writable with `exists` false.
      refuse(dir_, failure.message().c_str());
    }
    return result_;
  }

 private:
  void refuse(const fs::path& path, const char* why) {
    // Only the first reason is kept; later calls leave it alone.
    if (result_.refusal.empty()) result_.refusal = path.generic_string() + ": " + why + kLeftAsItIs;
  }

  // Reads the manifest, when there is one, before any entry is judged by it.
  bool readManifest() {
    const fs::path path = dir_ / kManifestName;
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(path, failure);
    // No manifest is not an error: manifest_ stays empty and the files are judged by the names in
    // setPaths_.
    if (status.type() == fs::file_type::not_found) return true;
    if (!fs::is_regular_file(status)) {
      refuse(path, kindOf(status));
      return false;
    }
    std::string text;
    if (const int error = readFileBytes(path.string(), text); error != 0) {
      refuse(path, std::strerror(error));
      return false;
    }
    // Filled even if the manifest lists no files, because a manifest with only its header must
    // still be told from none: it makes each file in the groups a foreign one.
    manifest_.emplace();
    if (!parseManifest(text, *manifest_)) {
      refuse(path, "is not a manifest that testmaker wrote");
      return false;
    }
    return true;
  }

  void inspectTop() {
    std::error_code failure;
    for (const fs::directory_entry& entry : sortedEntries(dir_, failure)) {
      const std::string name = entry.path().filename().generic_string();
      const fs::file_status status = entry.symlink_status(failure);
      if (name == kManifestName) {
        // readManifest() has already found this to be a plain file and parsed it, so it needs no
        // further check.
        result_.earlier.push_back(name);
      } else if (name == kStagingName) {
        refuse(entry.path(), "is the working folder of a run of testmaker that was cut short; "
                             "remove it to write the set here");
      } else if (name != "sample" && name != "secret") {
        // This also catches stray files beside the groups, such as a README.
        refuse(entry.path(), "is not a file that testmaker wrote");
      } else if (!fs::is_directory(status)) {
        // The status is that of the entry itself, so a link named "sample" is refused even when it
        // leads to a folder.
        refuse(entry.path(), kindOf(status));
      } else {
        inspectGroup(entry.path(), name);
      }
      if (!result_.writable()) return;
    }
    if (failure) refuse(dir_, failure.message().c_str());
  }

  void inspectGroup(const fs::path& folder, const std::string& group) {
    std::error_code failure;
    for (const fs::directory_entry& entry : sortedEntries(folder, failure)) {
      const std::string path = group + "/" + entry.path().filename().generic_string();
      const fs::file_status status = entry.symlink_status(failure);
      // The checks run from name to kind to content. The name check ensures that
      // manifest_->at(path) finds its entry instead of throwing, and the kind check keeps a pipe
      // or device from being opened and read.
      if (!isTestmakers(path)) {
        refuse(entry.path(), "is not a file that testmaker wrote");
      } else if (!fs::is_regular_file(status)) {
        refuse(entry.path(), kindOf(status));
      } else if (manifest_ && !unchanged(entry.path(), manifest_->at(path))) {
        // unchanged() has already recorded the reason for the refusal.
        return;
      } else {
        result_.earlier.push_back(path);
      }
      if (!result_.writable()) return;
    }
    if (failure) refuse(folder, failure.message().c_str());
  }

  bool isTestmakers(const std::string& path) const {
    // With a manifest, setPaths_ plays no part: a file named like one of the set but not listed in
    // the manifest is refused.
    return manifest_ ? manifest_->contains(path) : setPaths_.contains(path);
  }

  // True when the file at `path` holds the bytes that the manifest records; refuses it when
  // it does not, or cannot be read.
  bool unchanged(const fs::path& path, const FileDigest& recorded) {
    std::string bytes;
    if (const int error = readFileBytes(path.string(), bytes); error != 0) {
      refuse(path, std::strerror(error));
      return false;
    }
    // Size and hash are both compared, so an edit that keeps the length still shows through the
    // hash.
    if (digestOf(bytes) != recorded) {
      refuse(path, "has changed since testmaker wrote it");
      return false;
    }
    return true;
  }

  // Held by reference, so both arguments must outlive the object; inspectOutputFolder() uses it up
  // within one expression.
  const fs::path& dir_;
  const std::set<std::string>& setPaths_;
  std::optional<Manifest> manifest_;
  OutputFolder result_;
};

}  // namespace

OutputFolder inspectOutputFolder(const fs::path& dir, const std::set<std::string>& setPaths) {
  return Inspection(dir, setPaths).run();
}

}  // namespace testmaker
