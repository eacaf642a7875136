#ifndef TESTMAKER_FOLDER_H_
#define TESTMAKER_FOLDER_H_

// The output folder as one run holds it: opened once, locked against a second run, and every
// name under it reached from there. On POSIX each call is made relative to the folder's own
// descriptor (openat(2), fstatat(2), renameat2(2)...), so that the run works on the folder it
// opened and locked even if that is renamed meanwhile. Windows has no such calls: there the
// names are joined to the folder's path, and no lock is taken (docs/windows.md).
//
// Names under the folder are relative and use "/" ("secret/NAME.in"). Every call returns 0 or
// the errno of the system call that failed.

#include <cstdint>
#include <string>
#include <vector>

namespace testmaker {

/// What an entry is, as lstat(2) tells it: a link is not followed.
enum class EntryKind { kMissing, kFile, kFolder, kLink, kOther };

/// What tells one file from another while both exist: its device and inode. A file replaced
/// under the same name, even by one of the same bytes, is another. Windows' C runtime gives no
/// inode, so there every file has the same identity and only the bytes tell them apart.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

/// An entry's kind and, when it exists, its identity.
struct Entry {
  EntryKind kind = EntryKind::kMissing;
  FileIdentity identity;
};

/// Returns the identity of the file open on `fd` (zeros when fstat fails).
FileIdentity identityOf(int fd);

/// Creates the folder at `path` (mode kFolderMode less the umask); EEXIST when it exists.
int makeFolderAt(const std::string& path);

/// Removes the empty folder at `path`.
int removeFolderAt(const std::string& path);

class Folder {
 public:
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  /// Opens the folder at `path`, following a link as a command line's folder is followed.
  /// ENOTDIR when it is not a folder.
  int open(const std::string& path);

  /// Takes flock(LOCK_EX | LOCK_NB) on the folder's descriptor, held until the process ends
  /// or the Folder is destroyed. EWOULDBLOCK when another process holds it. 0 on Windows,
  /// where nothing is taken.
  int lock() const;

  /// True when `path` still names the folder that open() opened: a folder removed or replaced
  /// since (by a run that undid its work) is not.
  bool isStillAt(const std::string& path) const;

  /// Looks at `name` without following a link; a missing name gives kMissing and 0.
  int look(const std::string& name, Entry& entry) const;

  /// The names in the folder `name` ("" for the folder itself), "." and ".." left out, sorted.
  int list(const std::string& name, std::vector<std::string>& names) const;

  /// Opens the file `name` for reading, never through a link. Returns the descriptor, or -1
  /// with errno set.
  int openToRead(const std::string& name) const;

  /// Creates the file `name`, which must not exist (mode kFileMode less the umask), for
  /// writing. Returns the descriptor, or -1 with errno set.
  int createFile(const std::string& name) const;

  /// Creates the folder `name` (mode kFolderMode less the umask); EEXIST when it exists.
  int makeFolder(const std::string& name) const;

  /// Removes the file `name` (the name itself, never what a link leads to).
  int removeFile(const std::string& name) const;

  /// Removes the empty folder `name`.
  int removeFolder(const std::string& name) const;

  /// Moves `from` to `to`, both under this folder, and never over a file: EEXIST when `to`
  /// exists. renameat2(RENAME_NOREPLACE) where the system has it; where the kernel or file
  /// system has not, `to` is looked at first and then renamed over, so a file made under
  /// `to` between the two is replaced. On Windows MoveFileEx, which never replaces unless
  /// told to.
  int moveNoReplace(const std::string& from, const std::string& to) const;

 private:
  std::string pathOf(const std::string& name) const;

  std::string path_;
  int fd_ = -1;
};

}  // namespace testmaker

#endif  // TESTMAKER_FOLDER_H_
