#ifndef TESTMAKER_OUTPUT_FOLDER_H_
#define TESTMAKER_OUTPUT_FOLDER_H_

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testmaker {

/// The name of the folder in the output folder where a run writes the set before it puts the
/// files in place, and where it keeps the earlier files until it is done.
inline constexpr const char* kStagingName = ".testmaker-staging";

/// What stands in the output folder before a run.
struct OutputFolder {
  bool exists = false;
  // The files that testmaker may replace or remove, by their paths under the folder
  // ("secret/NAME.in"; the manifest by its own name), in the order of the paths.
  std::vector<std::string> earlier;
  // Why the folder may not be written: one line naming the first file that is not
  // testmaker's; empty when it may be.
  std::string refusal;

  bool writable() const { return refusal.empty(); }
};

/// Looks at the output folder `dir` and changes nothing. It may be written when it is absent;
/// empty; written by testmaker, whose manifest lists each file in it with the bytes it wrote
/// there; or without a manifest, holding only files named as those of the set (`setPaths`,
/// "sample/NAME.in"). In every case `dir` holds nothing but the folders sample/ and secret/
/// (no links) and the manifest, and they hold plain files only (no links, no folders). The
/// entries are looked at in the order of their names, so the first one found that breaks
/// these rules, or cannot be read, is the one the refusal names.
OutputFolder inspectOutputFolder(const std::filesystem::path& dir,
                                 const std::set<std::string>& setPaths);

}  // namespace testmaker

#endif  // TESTMAKER_OUTPUT_FOLDER_H_
