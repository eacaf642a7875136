/*
 * Decides whether a run may write into the output folder, and collects the files it may replace
 * there, each with the identity and digest it had when read. inspectOutputFolder makes one
 * Inspection, which reads the manifest first, since that settles what counts as an earlier file,
 * and then walks the top of the folder and the two group folders. The steps share one result:
 * files gather in it as they pass, and the first refusal ends the walk. readDigest does the
 * reading for the manifest and the group files alike.
 */
#include "output_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "file_bytes.h"
#include "platform.h"

namespace testmaker {

namespace {

// What kind of object an entry is, for a message about one that is not a plain file.
const char* kindOf(EntryKind kind) {
  if (kind == EntryKind::kLink) return "is a symbolic link";
  if (kind == EntryKind::kFolder) return "is a folder";
  return "is not a plain file";
}

// Good for one run(), as the manifest and the result build up in the members. The folder, its name
// and the set are held by reference and must outlive the object.
class Inspection {
 public:
  Inspection(const Folder& folder, const std::string& dir, const Manifest& set)
      : folder_(folder), dir_(dir), set_(set) {}

  OutputFolder run() {
    if (readManifest()) inspectTop();
    return result_;
  }

 private:
  // Keeps the first reason only. An empty `name` stands for the output folder itself: with dir
  // "out", a failed listing of the top reads "out: REASON; the folder is left as it is".
  void refuse(const std::string& name, const char* why) {
    if (result_.refusal.empty()) {
      result_.refusal = pathInMessage(dir_, name) + ": " + why + kLeftAsItIs;
    }
  }

  // Reads the manifest, when there is one, before any entry is judged by it.
  bool readManifest() {
    Entry entry;
    if (const int error = folder_.look(kManifestName, entry); error != 0) {
      refuse(kManifestName, std::strerror(error));
      return false;
    }
    // A missing manifest is no refusal: manifest_ stays empty, and inspectGroup then goes by the
    // digests of the set.
    if (entry.kind == EntryKind::kMissing) return true;
    if (entry.kind != EntryKind::kFile) {
      refuse(kManifestName, kindOf(entry.kind));
      return false;
    }
    EarlierFile file{kManifestName, {}, {}};
    std::string text;
    // The text parsed below is the very bytes that the digest is taken of, so the record of the
    // manifest fits what the files are judged by.
    if (const int error = readDigest(folder_, kManifestName, file.identity, file.digest, &text);
        error != 0) {
      refuse(kManifestName, std::strerror(error));
      return false;
    }
    manifest_.emplace();
    if (!parseManifest(text, *manifest_)) {
      refuse(kManifestName, "is not a manifest that testmaker wrote");
      return false;
    }
    manifestFile_ = file;
    return true;
  }

  void inspectTop() {
    std::vector<std::string> names;
    if (const int error = folder_.list("", names); error != 0) {
      refuse("", std::strerror(error));
      return;
    }
    for (const std::string& name : names) {
      Entry entry;
      if (const int error = folder_.look(name, entry); error != 0) {
        refuse(name, std::strerror(error));
      } else if (name == kManifestName) {
        // Gone since it was read, it is not set aside; put back, it is another file.
        if (manifestFile_) result_.earlier.push_back(*manifestFile_);
      } else if (name == kStagingName) {
        refuse(name, "is the working folder of a run of testmaker that was cut short; "
                     "remove it to write the set here");
      } else if (name != "sample" && name != "secret") {
        refuse(name, "is not a file that testmaker wrote");
      } else if (entry.kind != EntryKind::kFolder) {
        refuse(name, kindOf(entry.kind));
      } else {
        inspectGroup(name);
      }
      // A refusal made inside inspectGroup is seen here too, through the shared result.
      if (!result_.writable()) return;
    }
  }

  // Goes by what is in the folder, not by what the manifest lists, so a recorded file that is gone
  // is no reason to refuse.
  void inspectGroup(const std::string& group) {
    std::vector<std::string> names;
    if (const int error = folder_.list(group, names); error != 0) {
      refuse(group, std::strerror(error));
      return;
    }
    for (const std::string& name : names) {
      std::string path = group;
      path += '/';
      path += name;
      // A manifest, once read, replaces the set as the authority: a file of the set that it does
      // not list is refused even with the right bytes.
      const Manifest& owner = manifest_ ? *manifest_ : set_;
      const auto recorded = owner.find(path);
      // The first refusal ends the inspection.
      Entry entry;
      if (const int error = folder_.look(path, entry); error != 0) {
        return refuse(path, std::strerror(error));
      }
      // Tested before the kind, so a link or folder under an unrecorded name is reported as not
      // testmaker's.
      if (recorded == owner.end()) return refuse(path, "is not a file that testmaker wrote");
      if (entry.kind != EntryKind::kFile) return refuse(path, kindOf(entry.kind));
      EarlierFile file{path, {}, {}};
      if (const int error = readDigest(folder_, path, file.identity, file.digest); error != 0) {
        return refuse(path, std::strerror(error));
      }
      if (file.digest != recorded->second) {
        // Without a manifest, a file of the set's name is testmaker's only with the very
        // bytes it writes there, as every run writes the same.
        return refuse(path, manifest_ ? "has changed since testmaker wrote it"
                                      : "is not a file that testmaker wrote");
      }
      result_.earlier.push_back(file);
    }
  }

  const Folder& folder_;
  const std::string& dir_;
  const Manifest& set_;
  std::optional<Manifest> manifest_;
  std::optional<EarlierFile> manifestFile_;
  OutputFolder result_;
};

}  // namespace

OutputFolder inspectOutputFolder(const Folder& folder, const std::string& dir,
                                 const Manifest& set) {
  return Inspection(folder, dir, set).run();
}

std::string pathInMessage(const std::string& dir, const std::string& name) {
  // Messages name paths with "/" on every platform (generic_string), as the Linux build does.
  if (name.empty()) return std::filesystem::path(dir).generic_string();
  return (std::filesystem::path(dir) / name).generic_string();
}

// A failed read leaves `identity` already set; `digest` and `bytes` are written only on success.
int readDigest(const Folder& folder, const std::string& path, FileIdentity& identity,
               FileDigest& digest, std::string* bytes) {
  const int fd = folder.openToRead(path);
  if (fd < 0) return errno;
  struct stat info {};
  // The error is saved before close() can overwrite errno.
  const int statError = ::fstat(fd, &info) != 0 ? errno : 0;
  if (statError != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return statError != 0 ? statError : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  // Taken from the same open descriptor as the bytes, so a file put under this name meanwhile
  // cannot lend its identity to the old bytes.
  identity = identityOf(fd);
  std::string read;
  if (const int error = readAndClose(fd, read); error != 0) return error;
  digest = digestOf(read);
  if (bytes != nullptr) *bytes = std::move(read);
  return 0;
}

}  // namespace testmaker
