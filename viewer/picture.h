#ifndef VIEWER_PICTURE_H_
#define VIEWER_PICTURE_H_

#include <string>

#include "judge.h"
#include "standing.h"

namespace viewer {

// A picture for the jury of what a judging leaves at each bank, drawn as one SVG document that
// stands alone: no script, no font, image or link from elsewhere, every text escaped. Its size
// does not grow with the test or the answer beyond fixed bounds (kMaxPictureBytes): the largest
// rests are listed one by one, every bank is drawn in sorted columns, grouped beyond
// kMaxColumns banks, and in a map by bank number, grouped beyond kMaxMapCells banks. The map of
// a test of 2500 banks has 50 columns, so the grid test shows as its grid.

/// The most bytes of a picture, whatever the test and the answer.
inline constexpr std::size_t kMaxPictureBytes = 200 * 1000;
/// The most columns of the sorted view before banks are grouped into columns.
inline constexpr std::int64_t kMaxColumns = 300;
/// The most cells of the map before banks are grouped into cells.
inline constexpr std::int64_t kMaxMapCells = 2500;
/// How many of the banks farthest from settled are listed with their rests.
inline constexpr std::size_t kListedBanks = 20;

/// What a picture shows.
struct Scene {
  /// True: an answer judged against the test, `outcome` the verdict and its reason, `rests`
  /// what the answer leaves (the transfers read before a fault taken off, none after it).
  /// False: the test alone, `rests` the net positions.
  bool withAnswer = false;
  checker::Outcome outcome;
  Rests rests;  // banks 1..N
};

/// The picture's title: with an answer, the verdict as the output validator gives it
/// ("Accepted" or "Wrong answer"), its verdict line and the reason; for a test alone, the test's
/// size. Printable ASCII, not yet escaped.
std::string titleOf(const Scene& scene);

/// The picture of `scene`: an SVG document, at most kMaxPictureBytes long.
std::string drawPicture(const Scene& scene);

}  // namespace viewer

#endif  // VIEWER_PICTURE_H_
