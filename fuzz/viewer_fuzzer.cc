// Draws the picture of arbitrary bytes, split into a test and an answer, judged in memory by the
// adapters' rules as clearview judges them, and holds the picture to what it promises: a
// well-formed XML document (checked by a plain checker of its own, well_formed_xml.h) of at most
// kMaxPictureBytes, whose title gives the verdict of the judging, and nothing drawn for a test
// that the adapters take as broken.
//
// Input: one byte of settings (bit 0: the test alone, no answer), two piece sizes, then the
// test, then "@@" and the answer (no "@@": the answer is empty), as the judge fuzzer's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "failure.h"
#include "fuzz_input.h"
#include "judge.h"
#include "judge_files.h"
#include "picture.h"
#include "piece_source.h"
#include "standing.h"
#include "well_formed_xml.h"

namespace {

constexpr std::string_view kSplit = "@@";

checker::AccountTables accounts;

// The text of the document's first <title>, as written (escaped).
std::string_view titleOf(std::string_view picture) {
  const std::size_t start = picture.find("<title>");
  const std::size_t end = picture.find("</title>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
  return picture.substr(start + 7, end - start - 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t settings = input.takeByte();
  const std::size_t sizes[] = {input.takePieceSize(), input.takePieceSize()};
  const std::string_view rest = input.rest();
  const std::size_t split = rest.find(kSplit);
  const std::string_view test = rest.substr(0, split);
  const std::string_view answerBytes =
      split == std::string_view::npos ? std::string_view() : rest.substr(split + kSplit.size());
  const bool withAnswer = (settings & 1) == 0;

  fuzz::PieceSource testSource(test, sizes, false);
  fuzz::PieceSource answerSource(answerBytes, sizes, false);
  viewer::Scene scene;
  scene.withAnswer = withAnswer;
  scene.outcome = checker::judge(testSource, withAnswer ? &answerSource : nullptr, accounts,
                                 withAnswer ? 0 : ENOENT, {}, adapters::kStatementRules);
  if (scene.outcome.failed()) return 0;  // clearview draws nothing then
  scene.rests = viewer::Rests(accounts.exact, scene.outcome.bankCount);
  const std::string picture = viewer::drawPicture(scene);

  if (const std::string fault = fuzz::xmlFault(picture); !fault.empty()) {
    fuzz::fail("viewer", "the picture is not well-formed XML: %s", fault.c_str());
  }
  if (picture.size() > viewer::kMaxPictureBytes) {
    fuzz::fail("viewer", "a picture of %zu bytes", picture.size());
  }
  const std::string_view title = titleOf(picture);
  const std::string_view expected = !withAnswer ? "The test: "
                                    : scene.outcome.finding == checker::Finding::kSettled
                                        ? "Accepted ("
                                        : "Wrong answer (";
  if (!title.starts_with(expected)) {
    fuzz::fail("viewer", "the title '%.*s' does not begin with '%.*s'",
               static_cast<int>(title.size()), title.data(), static_cast<int>(expected.size()),
               expected.data());
  }
  return 0;
}
