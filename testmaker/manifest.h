#ifndef TESTMAKER_MANIFEST_H_
#define TESTMAKER_MANIFEST_H_

// The manifest that testmaker leaves in its output folder: the files it wrote there, each with
// its size and a hash of its bytes. A later run reads it to tell the files it may replace or
// remove (its own, as it wrote them) from anything an organiser put or changed there. Its
// lines after the header are those of the pinned digests of the set:
//
//   # testmaker: the files it wrote here (path, size, FNV-1a hash of the bytes)
//   sample/1-example.ans 21 4e04a856d9bdf479
//   ...

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace testmaker {

/// The manifest's file name in the output folder.
inline constexpr const char* kManifestName = ".testmaker-manifest";

/// What the manifest records of one file.
struct FileDigest {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;

  bool operator==(const FileDigest&) const = default;
};

/// The files of a manifest, by their path under the output folder ("secret/NAME.in").
using Manifest = std::map<std::string, FileDigest>;

/// Returns the size and FNV-1a hash of `bytes`.
FileDigest digestOf(std::string_view bytes);

/// Returns true when `path` may stand in a manifest: "sample/NAME" or "secret/NAME", NAME a
/// plain file name (no separator, not "." or ".."), so that no manifest can name a file
/// outside the two group folders.
bool isGroupFilePath(std::string_view path);

/// Returns the manifest's text: the header, then one line a file in the order of the paths.
std::string formatManifest(const Manifest& manifest);

/// Reads a manifest's text into `manifest`. Returns false when it is not one that
/// formatManifest writes: no header, a line out of form, a path that isGroupFilePath refuses,
/// a path twice.
bool parseManifest(std::string_view text, Manifest& manifest);

}  // namespace testmaker

#endif  // TESTMAKER_MANIFEST_H_
