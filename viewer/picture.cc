#include "picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "svg_text.h"
#include "verdict.h"

namespace viewer {

namespace {

constexpr int kWidth = 1000;
constexpr int kMargin = 20;

// The CSS classes of the picture. A standing's colour comes in four shades, 1 (far below the
// largest rest) to 4 (near it); bars take shade 3.
constexpr std::string_view kStyle =
    ".t{font-size:18px;font-weight:bold}.u{font-size:13px}.h{font-size:15px;font-weight:bold}"
    ".l{font-size:11px}.m{font-size:9px;fill:#555}.e{text-anchor:end}.c{text-anchor:middle}"
    ".f{fill:none;stroke:#999;stroke-width:1}"
    ".s{fill:#b8e0b0}.z{fill:#e4e4e4}"
    ".p1{fill:#fcbba1}.p2{fill:#fc9272}.p3{fill:#ef3b2c}.p4{fill:#a50f15}"
    ".r1{fill:#c6dbef}.r2{fill:#9ecae1}.r3{fill:#4292c6}.r4{fill:#08519c}"
    ".o1{fill:#dadaeb}.o2{fill:#bcbddc}.o3{fill:#807dba}.o4{fill:#54278f}"
    ".v1{fill:#fdd0a2}.v2{fill:#fdae6b}.v3{fill:#f16913}.v4{fill:#a63603}";

constexpr std::string_view kStandingClass[kStandingCount] = {"p", "r", "o", "v", "s"};

std::size_t indexOf(Standing standing) { return static_cast<std::size_t>(standing); }

// What a standing is called: after an answer, or in a test alone.
std::string_view nameOf(Standing standing, bool withAnswer) {
  switch (standing) {
    case Standing::kToPay:
      return withAnswer ? "still to pay" : "must pay";
    case Standing::kToReceive:
      return withAnswer ? "still to receive" : "must receive";
    case Standing::kPaidTooMuch:
      return "paid too much";
    case Standing::kReceivedTooMuch:
      return "received too much";
    case Standing::kSettled:
      break;
  }
  return withAnswer ? "settled" : "nothing to pay or receive";
}

// The CSS class of a standing's shade 1..4; settled banks have one colour, green after an
// answer and grey in a test alone.
std::string classOf(Standing standing, int shade, bool withAnswer) {
  if (standing == Standing::kSettled) return withAnswer ? "s" : "z";
  return std::string(kStandingClass[indexOf(standing)]) + static_cast<char>('0' + shade);
}

// The colours of the map's cells as small numbers, one for each class of classOf().
constexpr int kShades = 4;
constexpr int kCellColours = (kStandingCount - 1) * kShades + 1;
int colourOf(Standing standing, int shade) {
  if (standing == Standing::kSettled) return kCellColours - 1;
  return static_cast<int>(indexOf(standing)) * kShades + shade - 1;
}
std::string classOfColour(int colour, bool withAnswer) {
  if (colour == kCellColours - 1) return classOf(Standing::kSettled, 1, withAnswer);
  return classOf(static_cast<Standing>(colour / kShades), colour % kShades + 1, withAnswer);
}

// The shade of a fault against the largest one: 4 above half of it, 3 above an eighth, 2 above
// a 32nd, 1 below.
int shadeOf(std::uint64_t fault, std::uint64_t largest) {
  if (fault > largest / 2) return 4;
  if (fault > largest / 8) return 3;
  if (fault > largest / 32) return 2;
  return 1;
}

// A coordinate to a tenth, as short as it can be written: "12", "12.5", "-0.5".
std::string coordinate(double v) {
  const auto tenths = static_cast<std::int64_t>(std::llround(v * 10));
  const std::uint64_t whole = magnitude(tenths) / 10;
  const std::uint64_t tenth = magnitude(tenths) % 10;
  std::string text;
  if (tenths < 0) text += '-';
  text += decimal(whole);
  if (tenth != 0) {
    text += '.';
    text += static_cast<char>('0' + tenth);
  }
  return text;
}

// What a bank's rests say, in words: "20 still to pay", "paid 10 too much, received 10 too
// much", "must receive 7".
std::string restWords(const BankRest& rest, bool withAnswer) {
  std::string words;
  const auto add = [&words](const std::string& part) {
    if (!words.empty()) words += ", ";
    words += part;
  };
  if (!withAnswer) {
    if (rest.toPay != 0) add("must pay " + decimal(rest.toPay));
    if (rest.toReceive != 0) add("must receive " + decimal(rest.toReceive));
  } else {
    if (rest.toPay > 0) add(decimal(rest.toPay) + " still to pay");
    if (rest.toPay < 0) add("paid " + decimal(magnitude(rest.toPay)) + " too much");
    if (rest.toReceive > 0) add(decimal(rest.toReceive) + " still to receive");
    if (rest.toReceive < 0) add("received " + decimal(magnitude(rest.toReceive)) + " too much");
  }
  if (words.empty()) words = nameOf(Standing::kSettled, withAnswer);
  return words;
}

// The line under the title: what the positions drawn are.
std::string_view explanationOf(const Scene& scene) {
  if (!scene.withAnswer) {
    return "The test alone: each bank's net position, what it must pay or receive in all.";
  }
  switch (scene.outcome.finding) {
    case checker::Finding::kSettled:
      return "Every transfer is valid and every bank is settled.";
    case checker::Finding::kUncleanAccount:
      return "Every transfer is valid; what each bank is left with after the answer.";
    case checker::Finding::kInvalidBank:
    case checker::Finding::kOutOfRange:
      return "The transfer named above is not applied: what each bank is left with after the "
             "transfers before it.";
    case checker::Finding::kMalformedAnswer:
      return "The answer is read up to its fault: what each bank is left with after the "
             "transfers read before it.";
    case checker::Finding::kNoAnswer:
    case checker::Finding::kOwnStreamAnswer:
    case checker::Finding::kTerminalAnswer:
    case checker::Finding::kJudgeFailure:
      break;
  }
  return "No answer was read: each bank is left with its whole net position.";
}

// The order of banks, by their indices in `rests`, that the lists and columns take: farther
// from settled first, and banks as far by their numbers.
struct FartherFirst {
  const Rests& rests;
  template <class Index>
  bool operator()(Index a, Index b) const {
    const std::uint64_t fa = faultOf(rests[static_cast<std::size_t>(a)]);
    const std::uint64_t fb = faultOf(rests[static_cast<std::size_t>(b)]);
    return fa != fb ? fa > fb : a < b;
  }
};

// The picture's elements, written one after the other into `body`; the document around them
// is put together at the end, once its height is known.
class Canvas {
 public:
  explicit Canvas(bool withAnswer) : withAnswer_(withAnswer) {}

  void text(double x, double y, std::string_view cls, std::string_view content) {
    body_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" class=\"";
    body_ += cls;
    body_ += "\">" + svgText(content) + "</text>\n";
  }

  // A rectangle; `tip`, when not empty, the text a viewer shows on pointing at it.
  void rect(double x, double y, double w, double h, std::string_view cls,
            std::string_view tip = {}) {
    body_ += "<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
             coordinate(w) + "\" height=\"" + coordinate(h) + "\" class=\"";
    body_ += cls;
    if (tip.empty()) {
      body_ += "\"/>\n";
    } else {
      body_ += "\"><title>" + svgText(tip) + "</title></rect>\n";
    }
  }

  void raw(std::string_view markup) { body_ += markup; }

  bool withAnswer() const { return withAnswer_; }

  std::string document(const std::string& title, int height) const {
    const std::string w = decimal(std::int64_t{kWidth});
    const std::string h = decimal(std::int64_t{height});
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\">\n";
    svg += "<title>" + svgText(title) + "</title>\n<style>";
    svg += kStyle;
    svg += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    svg += body_;
    svg += "</svg>\n";
    return svg;
  }

 private:
  bool withAnswer_;
  std::string body_;
};

// The title, what it means, and a legend with each standing's count of banks and total.
double drawHeader(Canvas& canvas, const Scene& scene, const std::string& title, const Tally& tally,
                  double y) {
  canvas.text(kMargin, y + 22, "t", title);
  canvas.text(kMargin, y + 44, "u", explanationOf(scene));
  y += 56;
  int slot = 0;
  for (int kind = 0; kind < kStandingCount; ++kind) {
    const auto standing = static_cast<Standing>(kind);
    const bool overpaid =
        standing == Standing::kPaidTooMuch || standing == Standing::kReceivedTooMuch;
    if (overpaid && !scene.withAnswer) continue;  // no test alone has them
    const int row = slot / 3;
    const double x = kMargin + (slot % 3) * 320.0;
    const double top = y + row * 20.0;
    canvas.rect(x, top + 4, 12, 12, classOf(standing, 3, scene.withAnswer));
    std::string entry = std::string(nameOf(standing, scene.withAnswer)) + ": " +
                        counted(tally.banks[indexOf(standing)], "bank");
    if (standing != Standing::kSettled && tally.banks[indexOf(standing)] > 0) {
      entry += ", " + decimal(tally.total[indexOf(standing)]) + " in all";
    }
    canvas.text(x + 18, top + 14, "l", entry);
    ++slot;
  }
  const int rows = (slot + 2) / 3;
  return y + rows * 20.0 + 8;
}

// The banks farthest from settled, one line each: the bank, a bar as long as its larger rest
// is against the largest, and its rests in words.
double drawLargest(Canvas& canvas, const Rests& rests, const Tally& tally, double y) {
  std::vector<std::size_t> unsettled;
  for (std::size_t i = 0; i < rests.size(); ++i) {
    if (faultOf(rests[i]) != 0) unsettled.push_back(i);
  }
  const std::size_t listed = std::min(unsettled.size(), kListedBanks);
  std::partial_sort(unsettled.begin(), unsettled.begin() + static_cast<std::ptrdiff_t>(listed),
                    unsettled.end(), FartherFirst{rests});

  const bool withAnswer = canvas.withAnswer();
  std::string heading =
      withAnswer ? "The banks left farthest from settled" : "The largest net positions";
  if (unsettled.size() > listed) {
    heading += " (" + decimal(static_cast<std::int64_t>(listed)) + " of " +
               counted(static_cast<std::int64_t>(unsettled.size()), "bank") + ")";
  }
  canvas.text(kMargin, y + 16, "h", heading);
  y += 26;
  if (listed == 0) {
    canvas.text(kMargin, y + 12, "l",
                withAnswer ? "None: every bank is settled."
                           : "None: no bank has anything to pay or receive.");
    return y + 26;
  }
  constexpr double kBarLeft = 130;
  constexpr double kBarSpan = 420;
  for (std::size_t i = 0; i < listed; ++i) {
    const BankRest rest = rests[unsettled[i]];
    const std::uint64_t fault = faultOf(rest);
    const double top = y + static_cast<double>(i) * 18.0;
    canvas.text(kBarLeft - 8, top + 12, "l e", "bank " + decimal(std::int64_t{rest.bank}));
    const double length = std::max(
        1.0, kBarSpan * static_cast<double>(fault) / static_cast<double>(tally.largestFault));
    canvas.rect(kBarLeft, top + 3, length, 12, classOf(mainStanding(rest), 3, withAnswer));
    canvas.text(kBarLeft + length + 6, top + 12, "l", restWords(rest, withAnswer));
  }
  return y + static_cast<double>(listed) * 18.0 + 10;
}

// Every bank as a column, sorted by standing and, within one, by its larger rest; beyond
// kMaxColumns banks, each column stands for a run of neighbours in that order and is as high
// as the largest of them.
double drawSorted(Canvas& canvas, const Rests& rests, const Tally& tally, double y) {
  const bool withAnswer = canvas.withAnswer();
  // The banks by standing (a counting sort, which keeps each standing's banks in the order of
  // their numbers), then each standing's by its larger rest; the settled banks, often all of
  // them, are not compared at all.
  std::array<std::size_t, kStandingCount + 1> starts{};
  for (std::size_t i = 0; i < rests.size(); ++i) ++starts[indexOf(mainStanding(rests[i])) + 1];
  for (std::size_t kind = 0; kind < kStandingCount; ++kind) starts[kind + 1] += starts[kind];
  std::vector<std::int32_t> order(rests.size());
  std::array<std::size_t, kStandingCount> next{};
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  for (std::size_t i = 0; i < rests.size(); ++i) {
    order[next[indexOf(mainStanding(rests[i]))]++] = static_cast<std::int32_t>(i);
  }
  for (std::size_t kind = 0; kind < kStandingCount; ++kind) {
    if (kind == indexOf(Standing::kSettled)) continue;
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(starts[kind]),
              order.begin() + static_cast<std::ptrdiff_t>(starts[kind + 1]), FartherFirst{rests});
  }
  const auto at = [&](std::size_t rank) { return rests[static_cast<std::size_t>(order[rank])]; };
  const auto banks = static_cast<std::int64_t>(order.size());
  const std::int64_t group = std::max<std::int64_t>(1, (banks + kMaxColumns - 1) / kMaxColumns);

  std::string heading = "Every bank, sorted by its standing and its rest";
  if (group > 1) heading += " (a column for every " + decimal(group) + " banks)";
  canvas.text(kMargin, y + 16, "h", heading);
  y += 26;
  constexpr double kLeft = 80;
  constexpr double kSpan = kWidth - kMargin - kLeft;
  constexpr double kHeight = 150;
  const double base = y + kHeight;

  // The runs of one standing, each cut into columns of `group` banks.
  struct Column {
    std::size_t first;
    std::size_t end;
  };
  std::vector<Column> columns;
  for (std::size_t start = 0; start < order.size();) {
    const Standing standing = mainStanding(at(start));
    std::size_t runEnd = start;
    while (runEnd < order.size() && mainStanding(at(runEnd)) == standing) ++runEnd;
    for (std::size_t first = start; first < runEnd; first += static_cast<std::size_t>(group)) {
      columns.push_back({first, std::min(runEnd, first + static_cast<std::size_t>(group))});
    }
    start = runEnd;
  }
  if (tally.largestFault != 0) canvas.text(kLeft - 6, y + 10, "l e", decimal(tally.largestFault));
  canvas.text(kLeft - 6, base, "l e", "0");
  canvas.rect(kLeft, y, kSpan, kHeight, "f");
  if (columns.empty()) {
    canvas.text(kLeft + 10, y + 20, "l", "The test has no banks.");
    return base + 16;
  }
  const double width = kSpan / static_cast<double>(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Column& column = columns[c];
    const BankRest top = at(column.first);
    const BankRest last = at(column.end - 1);
    const Standing standing = mainStanding(top);
    const std::uint64_t fault = faultOf(top);
    const std::string cls = classOf(standing, 3, withAnswer);
    const double x = kLeft + static_cast<double>(c) * width;
    std::string tip;
    if (column.end - column.first == 1) {
      tip = "bank " + decimal(std::int64_t{top.bank}) + ": " + restWords(top, withAnswer);
    } else {
      tip = counted(static_cast<std::int64_t>(column.end - column.first), "bank") + " " +
            std::string(nameOf(standing, withAnswer));
      if (fault != 0) {
        tip += ", from " + decimal(fault) + " (bank " + decimal(std::int64_t{top.bank}) +
               ") down to " + decimal(faultOf(last));
      }
    }
    if (fault == 0) {
      canvas.rect(x, base - 3, width, 3, cls, tip);
      continue;
    }
    const double height = std::max(
        1.0, kHeight * static_cast<double>(fault) / static_cast<double>(tally.largestFault));
    canvas.rect(x, base - height, width, height, cls, tip);
  }
  // Each standing's name under its run of columns, where the run is wide enough for it.
  for (std::size_t c = 0; c < columns.size();) {
    const Standing standing = mainStanding(at(columns[c].first));
    std::size_t end = c;
    while (end < columns.size() && mainStanding(at(columns[end].first)) == standing) ++end;
    const double runWidth = static_cast<double>(end - c) * width;
    if (runWidth >= 90) {
      canvas.text(kLeft + static_cast<double>(c) * width + 2, base + 14, "l",
                  std::string(nameOf(standing, withAnswer)));
    }
    c = end;
  }
  return base + 26;
}

// Every bank in a map by its number, row by row, as many columns as the square root of the
// count (50 for the 2500 banks of the grid test, whose rows and columns it then shows); beyond
// kMaxMapCells banks, each cell stands for a run of consecutive banks and takes the colour of
// the one farthest from settled. Cells of one colour side by side are drawn as one rectangle,
// and all of a colour as one path.
double drawMap(Canvas& canvas, const Rests& rests, const Tally& tally, double y) {
  const bool withAnswer = canvas.withAnswer();
  const auto banks = static_cast<std::int64_t>(rests.size());
  const std::int64_t group = std::max<std::int64_t>(1, (banks + kMaxMapCells - 1) / kMaxMapCells);
  const std::int64_t cells = (banks + group - 1) / group;
  const auto columns = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(cells)))));
  const std::int64_t rows = (cells + columns - 1) / columns;
  const std::int64_t size = std::clamp<std::int64_t>(600 / columns, 4, 40);

  std::string heading = "Every bank by its number, " + decimal(columns) + " to a row";
  if (group > 1) {
    heading += ", each cell " + decimal(group) +
               " banks in the colour of the one farthest "
               "from settled";
  }
  canvas.text(kMargin, y + 16, "h", heading);
  y += 30;
  if (cells == 0) {
    canvas.text(kMargin, y + 12, "l", "The test has no banks.");
    return y + 26;
  }
  constexpr std::int64_t kLeft = 90;
  const auto top = static_cast<std::int64_t>(y) + 12;

  // The colour of each cell, then one path per colour.
  std::vector<int> colours(static_cast<std::size_t>(cells));
  for (std::int64_t cell = 0; cell < cells; ++cell) {
    BankRest farthest = rests[static_cast<std::size_t>(cell * group)];
    const std::int64_t end = std::min(banks, (cell + 1) * group);
    for (std::int64_t b = cell * group + 1; b < end; ++b) {
      const BankRest rest = rests[static_cast<std::size_t>(b)];
      if (faultOf(rest) > faultOf(farthest)) farthest = rest;
    }
    colours[static_cast<std::size_t>(cell)] =
        colourOf(mainStanding(farthest), shadeOf(faultOf(farthest), tally.largestFault));
  }
  std::array<std::string, kCellColours> paths;  // the path data of each colour
  for (std::int64_t row = 0; row < rows; ++row) {
    for (std::int64_t col = 0; col < columns;) {
      const std::int64_t cell = row * columns + col;
      if (cell >= cells) break;
      const int colour = colours[static_cast<std::size_t>(cell)];
      std::int64_t run = 1;
      while (col + run < columns && cell + run < cells &&
             colours[static_cast<std::size_t>(cell + run)] == colour) {
        ++run;
      }
      std::string& data = paths[static_cast<std::size_t>(colour)];
      for (const auto& [command, value] :
           {std::pair{'M', kLeft + col * size}, std::pair{' ', top + row * size},
            std::pair{'h', run * size}, std::pair{'v', size}, std::pair{'h', -run * size}}) {
        data += command;
        data += decimal(value);
      }
      data += 'z';
      col += run;
    }
  }
  for (int colour = 0; colour < kCellColours; ++colour) {
    const std::string& data = paths[static_cast<std::size_t>(colour)];
    if (data.empty()) continue;
    canvas.raw("<path class=\"" + classOfColour(colour, withAnswer) + "\" d=\"" + data + "\"/>\n");
  }
  canvas.rect(static_cast<double>(kLeft), static_cast<double>(top),
              static_cast<double>(columns * size), static_cast<double>(rows * size), "f");

  // The first bank of a row on its left, at most some 25 rows labelled; where each cell is one
  // bank, the columns' numbers on top.
  const std::int64_t rowStep = std::max<std::int64_t>(1, (rows + 24) / 25);
  for (std::int64_t row = 0; row < rows; row += rowStep) {
    canvas.text(static_cast<double>(kLeft - 4), static_cast<double>(top + row * size + size) - 1,
                "m e", "bank " + decimal(row * columns * group + 1));
  }
  if (group == 1) {
    for (std::int64_t column = 1; column <= columns; ++column) {
      if (columns > 12 && column != 1 && column % 10 != 0) continue;
      canvas.text(static_cast<double>(kLeft + (column - 1) * size) + static_cast<double>(size) / 2,
                  static_cast<double>(top) - 3, "m c", decimal(column));
    }
  }
  return static_cast<double>(top + rows * size) + 16;
}

}  // namespace

std::string titleOf(const Scene& scene) {
  if (!scene.withAnswer) {
    return "The test: " + counted(std::max(scene.outcome.bankCount, 0), "bank");
  }
  const checker::Verdict verdict = scene.outcome.verdict();
  std::string_view line = checker::verdictLine(verdict);
  line.remove_suffix(2);  // its CR LF
  std::string title = verdict == checker::Verdict::kCleaningOk ? "Accepted" : "Wrong answer";
  title += " (";
  title += line;
  title += "): ";
  title += scene.outcome.detail;
  return title;
}

std::string drawPicture(const Scene& scene) {
  Canvas canvas(scene.withAnswer);
  const std::string title = titleOf(scene);
  const Tally tally = tallyOf(scene.rests);
  double y = 4;
  y = drawHeader(canvas, scene, title, tally, y);
  y = drawLargest(canvas, scene.rests, tally, y);
  y = drawSorted(canvas, scene.rests, tally, y);
  y = drawMap(canvas, scene.rests, tally, y);
  return canvas.document(title, static_cast<int>(std::ceil(y)) + kMargin);
}

}  // namespace viewer
