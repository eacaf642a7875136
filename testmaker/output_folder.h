#ifndef TESTMAKER_OUTPUT_FOLDER_H_
#define TESTMAKER_OUTPUT_FOLDER_H_

#include <string>
#include <vector>

#include "folder.h"
#include "manifest.h"

namespace testmaker {

/// The name of the folder in the output folder where a run writes the set before it puts the
/// files in place, and where it keeps the earlier files until it is done.
inline constexpr const char* kStagingName = ".testmaker-staging";

/// The end of a refusal: nothing has been changed.
inline constexpr const char* kLeftAsItIs = "; the folder is left as it is";

/// Returns the path `name` under the output folder `dir` as messages give it, with "/".
std::string pathInMessage(const std::string& dir, const std::string& name);

/// A file that a run may replace or remove, as it was when the folder was looked at.
struct EarlierFile {
  std::string path;       // "secret/NAME.in", or the manifest by its own name
  FileIdentity identity;  // the file that was read
  FileDigest digest;      // the bytes that it held, and must still hold when it is moved aside
};

/// What stands in the output folder before a run.
struct OutputFolder {
  // The files that testmaker may replace or remove, in the order of their paths.
  std::vector<EarlierFile> earlier;
  // Why the folder may not be written: one line naming the first file that is not
  // testmaker's; empty when it may be.
  std::string refusal;

  bool writable() const { return refusal.empty(); }
};

/// Looks at the output folder, open as `folder` and named `dir` in messages, and changes
/// nothing. It may be written when it is empty; written by testmaker, whose manifest lists each
/// file in it with the bytes it wrote there; or without a manifest, holding only files of the
/// set `set` (their paths, "sample/NAME.in", and digests), each with exactly the bytes that
/// testmaker writes there. In every case it holds nothing but the folders sample/ and secret/
/// (no links) and the manifest, and they hold plain files only (no links, no folders). The
/// entries are looked at in the order of their names, so the first one found that breaks
/// these rules, or cannot be read, is the one the refusal names.
OutputFolder inspectOutputFolder(const Folder& folder, const std::string& dir,
                                 const Manifest& set);

/// Reads the plain file `path` under `folder`, never through a link: its identity and digest.
/// Returns 0, or the errno of the call that failed (EISDIR or EINVAL for what is not a file).
int readDigest(const Folder& folder, const std::string& path, FileIdentity& identity,
               FileDigest& digest, std::string* bytes = nullptr);

}  // namespace testmaker

#endif  // TESTMAKER_OUTPUT_FOLDER_H_
