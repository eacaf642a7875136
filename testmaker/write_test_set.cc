#include "write_test_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "file_bytes.h"
#include "folder.h"
#include "manifest.h"
#include "output_folder.h"

namespace testmaker {

namespace {

namespace fs = std::filesystem;

const std::string kStaging = kStagingName;
const std::string kNewFiles = kStaging + "/new";
const std::string kOldFiles = kStaging + "/old";

// The folders of the working folder, each after the one that holds it.
const std::vector<std::string> kStagingFolders = {
    kStaging,  kNewFiles, kNewFiles + "/sample", kNewFiles + "/secret",
    kOldFiles, kOldFiles + "/sample", kOldFiles + "/secret"};

// A file of the new set: its bytes, and their digest, taken once for the manifest and the
// checks of the run.
struct NewFile {
  std::string_view bytes;
  FileDigest digest;
};

// The changes a run makes to the output folder, each undone in reverse order when the run
// fails, so that a failed run leaves the folder as it found it. A file is removed, or taken
// back out of its place, only while it is still the file that the run put there with the
// bytes it had: one replaced or edited meanwhile is left where it is.
class Changes {
 public:
  Changes(const Folder& folder, std::string dir) : folder_(folder), dir_(std::move(dir)) {}
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;
  ~Changes() { undo(); }

  std::string message;  // the first change that failed: its path and why; then what undo() left

  /// Counts the folders that were made for DIR itself, outermost first, as this run's.
  void madeAbove(std::vector<std::string> folders) { above_ = std::move(folders); }

  /// Makes the working folder, with a folder for the new files and one for the earlier ones.
  bool makeStaging() {
    return std::ranges::all_of(kStagingFolders,
                               [&](const std::string& name) { return makeFolder(name); });
  }

  /// Writes `file` into the working folder as the file that will stand at `path`.
  bool stage(const std::string& path, const NewFile& file) {
    const std::string name = kNewFiles + "/" + path;
    const int fd = folder_.createFile(name);
    if (fd < 0) return fail(path, std::string("cannot be written: ") + std::strerror(errno));
    log_.push_back({Change::kWritten, name, "", identityOf(fd), file.digest});
    if (const int error = writeAndClose(fd, file.bytes); error != 0) {
      return fail(path, std::string("cannot be written: ") + std::strerror(error));
    }
    return true;
  }

  /// Moves the earlier file into the working folder, out of the way of the new set, and
  /// checks that it is still the file that was looked at, with the same bytes.
  bool setAside(const EarlierFile& file) {
    const std::string kept = kOldFiles + "/" + file.path;
    if (!move(file.path, kept, file.digest)) return false;
    FileIdentity identity;
    FileDigest digest;
    if (const int error = readDigest(folder_, kept, identity, digest); error != 0) {
      return fail(file.path, std::string("cannot be read: ") + std::strerror(error));
    }
    if (identity != file.identity || digest != file.digest) {
      return fail(file.path, "has changed during the run");
    }
    return true;
  }

  /// Moves the staged file `path`, which holds `digest`, into its place, which must still be
  /// free.
  bool putInPlace(const std::string& path, const FileDigest& digest) {
    const std::string group = path.substr(0, path.find('/'));
    if (group != path && !groupsReady_.contains(group)) {
      Entry entry;
      if (const int error = folder_.look(group, entry); error != 0) {
        return fail(group, std::strerror(error));
      }
      if (entry.kind == EntryKind::kMissing && !makeFolder(group)) return false;
      groupsReady_.insert(group);
    }
    return move(kNewFiles + "/" + path, path, digest);
  }

  /// Keeps every change, then removes the working folder, which holds the earlier files only.
  /// A working folder that cannot be removed is an error, but the set stands; so is an earlier
  /// file changed since it was moved aside, which is kept there.
  bool commit() {
    committed_ = true;
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
      if (it->kind == Change::kMoved && it->to.starts_with(kOldFiles + "/")) (void)remove(*it);
    }
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
      if (it->kind == Change::kFolderMade && it->from.starts_with(kStaging)) {
        (void)removeFolder(it->from);
      }
    }
    if (!message.empty()) message += "; the set is written";
    return message.empty();
  }

  /// Moves every file back, removes what the run wrote and the folders it made, unless the
  /// changes are kept or undone already. What cannot be undone is added to `message`: an earlier
  /// file that cannot go back under its name (one made there during the run) stays in the
  /// working folder, and so does the working folder.
  void undo() {
    if (committed_) return;
    committed_ = true;
    std::string undone;  // what could not be undone
    const auto note = [&](const std::string& name, const std::string& why) {
      undone += "; " + pathInMessage(dir_, name) + ": " + why;
    };
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
      switch (it->kind) {
        case Change::kMoved:
          // An earlier file goes back whatever became of it; a new one only as it was put.
          if (!it->to.starts_with(kOldFiles + "/") && !holds(*it, it->to)) {
            note(it->to, "has changed during the run, and is left there");
          } else if (const int error = folder_.moveNoReplace(it->to, it->from); error != 0) {
            note(it->to, "cannot be moved back to " + pathInMessage(dir_, it->from) + ": " +
                             std::strerror(error) + "; it is kept there");
          }
          break;
        case Change::kWritten:
          // Perhaps written in part: the file is known by its identity alone.
          if (Entry entry; folder_.look(it->from, entry) == 0 && entry.identity == it->identity) {
            (void)folder_.removeFile(it->from);
          }
          break;
        case Change::kFolderMade:
          // A folder that holds what could not be undone, or a file of the organiser's
          // made during the run, stays.
          if (const int error = folder_.removeFolder(it->from);
              error != 0 && it->from == kStaging && undone.empty()) {
            note(it->from, std::string("cannot be removed: ") + std::strerror(error));
          }
          break;
      }
    }
    for (auto it = above_.rbegin(); it != above_.rend(); ++it) (void)removeFolderAt(*it);
    message += undone;
  }

 private:
  struct Change {
    enum Kind { kFolderMade, kWritten, kMoved } kind;
    std::string from;  // the folder made, the file written, or the file moved
    std::string to;    // where it was moved
    // The file written or moved, and the bytes it held.
    FileIdentity identity;
    FileDigest digest;
  };

  bool fail(const std::string& name, const std::string& why) {
    if (message.empty()) message = pathInMessage(dir_, name) + ": " + why;
    return false;
  }

  bool makeFolder(const std::string& name) {
    if (const int error = folder_.makeFolder(name); error != 0) {
      return fail(name, std::string("cannot be made: ") + std::strerror(error));
    }
    log_.push_back({Change::kFolderMade, name, "", {}, {}});
    return true;
  }

  // Moves `from`, a file that holds `digest`, to `to`, which must be free: a file there, made
  // during the run, is named.
  bool move(const std::string& from, const std::string& to, const FileDigest& digest) {
    if (const int error = folder_.moveNoReplace(from, to); error != 0) {
      if (error == EEXIST) return fail(to, "appeared during the run");
      return fail(from, "cannot be moved to " + pathInMessage(dir_, to) + ": " +
                            std::strerror(error));
    }
    Entry moved;
    (void)folder_.look(to, moved);
    log_.push_back({Change::kMoved, from, to, moved.identity, digest});
    return true;
  }

  // True when `name` is still the file of `change`, with the bytes it had.
  bool holds(const Change& change, const std::string& name) const {
    FileIdentity identity;
    FileDigest digest;
    return readDigest(folder_, name, identity, digest) == 0 && identity == change.identity &&
           digest == change.digest;
  }

  // Removes the earlier file that `change` set aside, unless it has changed since.
  bool remove(const Change& change) {
    if (!holds(change, change.to)) {
      return fail(change.to, "has changed since it was moved aside, and is kept there");
    }
    if (const int error = folder_.removeFile(change.to); error != 0) {
      return fail(change.to, std::string("cannot be removed: ") + std::strerror(error));
    }
    return true;
  }

  bool removeFolder(const std::string& name) {
    if (const int error = folder_.removeFolder(name); error != 0) {
      return fail(name, std::string("cannot be removed: ") + std::strerror(error));
    }
    return true;
  }

  const Folder& folder_;
  std::string dir_;
  std::vector<Change> log_;            // in the order made
  std::vector<std::string> above_;     // the folders made for DIR, outermost first
  std::set<std::string> groupsReady_;  // the groups known to stand in DIR
  bool committed_ = false;
};

// Makes the folder `dir` and every missing folder above it; `made` gets each that this run
// made, outermost first. One made meanwhile by another program, a second run, is taken as it
// is. Returns 0, or the errno of the mkdir that failed, with `failed` naming its folder.
int makeFolders(const std::string& dir, std::vector<std::string>& made, std::string& failed) {
  std::vector<fs::path> missing;
  std::error_code failure;
  for (fs::path at = dir;
       !at.empty() && fs::symlink_status(at, failure).type() == fs::file_type::not_found;
       at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    const int error = makeFolderAt(at->string());
    if (error == EEXIST) continue;
    if (error != 0) {
      failed = at->generic_string();
      return error;
    }
    made.push_back(at->string());
  }
  return 0;
}

// True when `error`, of flock(2) on a folder, says that the file system takes no such lock:
// NFS, which takes a lock of a whole file for it, refuses an exclusive one on a descriptor not
// open for writing, as a folder's cannot be. The run goes on unlocked there, as on Windows.
bool noLockHere(int error) {
  return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL ||
         error == ENOSYS;
}

// Opens the output folder, made if it is missing, and locks it. Returns false with `error` set
// when it cannot be, or when another run holds it.
bool openAndLock(const std::string& dir, Folder& folder, std::vector<std::string>& made,
                 std::string& error) {
  const std::string busy = pathInMessage(dir, "") + ": another testmaker is writing this folder";
  // A folder that another run made and then removed as it undid its work, between this run's
  // opening and its lock, is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string failed;
    if (const int makeError = makeFolders(dir, made, failed); makeError != 0) {
      error = failed + ": cannot be made: " + std::strerror(makeError);
      return false;
    }
    const auto removeMade = [&made] {
      for (auto it = made.rbegin(); it != made.rend(); ++it) (void)removeFolderAt(*it);
    };
    if (const int openError = folder.open(dir); openError != 0) {
      removeMade();
      error = pathInMessage(dir, "") + ": " +
              (openError == ENOTDIR ? "is not a folder" : std::strerror(openError)) +
              kLeftAsItIs;
      return false;
    }
    const int lockError = folder.lock();
    if (lockError == EWOULDBLOCK) {
      error = busy;
      return false;
    }
    if (lockError != 0 && !noLockHere(lockError)) {
      removeMade();
      error = pathInMessage(dir, "") + ": cannot be locked: " + std::strerror(lockError);
      return false;
    }
    if (folder.isStillAt(dir)) return true;
  }
  error = busy;
  return false;
}

// Writes `files` and the manifest into the working folder, then path by path sets the earlier
// file aside and puts the new one in its place; stops at the first change that fails.
bool replaceSet(Changes& changes, const std::map<std::string, NewFile>& files,
                const std::vector<EarlierFile>& earlier, const RunWatcher& watch) {
  watch(RunStep::kInspected, "");
  if (!changes.makeStaging()) return false;
  for (const auto& [path, file] : files) {
    if (!changes.stage(path, file)) return false;
  }
  watch(RunStep::kStaged, "");
  std::map<std::string, const EarlierFile*> byPath;
  for (const EarlierFile& file : earlier) byPath[file.path] = &file;
  std::set<std::string> paths;
  for (const auto& [path, file] : files) paths.insert(path);
  for (const auto& [path, file] : byPath) paths.insert(path);
  for (const std::string& path : paths) {
    if (const auto found = byPath.find(path); found != byPath.end()) {
      watch(RunStep::kSettingAside, path);
      if (!changes.setAside(*found->second)) return false;
    }
    if (const auto found = files.find(path); found != files.end()) {
      watch(RunStep::kPuttingInPlace, path);
      if (!changes.putInPlace(path, found->second.digest)) return false;
    }
  }
  return changes.commit();
}

}  // namespace

bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error,
                  const RunWatcher& watcher) {
  Manifest manifest;
  std::map<std::string, NewFile> files;
  for (const Test& test : tests) {
    for (const auto& [extension, bytes] : {std::pair{".in", &test.input}, {".ans", &test.answer}}) {
      const std::string path = test.group + "/" + test.name + extension;
      manifest[path] = digestOf(*bytes);
      files.emplace(path, NewFile{*bytes, manifest[path]});
    }
  }
  const std::string manifestText = formatManifest(manifest);
  files.emplace(kManifestName, NewFile{manifestText, digestOf(manifestText)});

  // Declared before `changes`, so that the lock is held until every change is undone.
  Folder folder;
  std::vector<std::string> made;
  if (!openAndLock(dir, folder, made, error)) return false;
  // Every change is undone when the run fails, as `changes` goes.
  Changes changes(folder, dir);
  changes.madeAbove(std::move(made));
  const OutputFolder found = inspectOutputFolder(folder, dir, manifest);
  if (!found.writable()) {
    changes.undo();
    error = found.refusal;
    return false;
  }
  const RunWatcher watch = watcher ? watcher : [](RunStep, const std::string&) {};
  if (!replaceSet(changes, files, found.earlier, watch)) {
    changes.undo();
    error = changes.message;
    return false;
  }
  return true;
}

}  // namespace testmaker
