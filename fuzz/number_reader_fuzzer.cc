// Reads arbitrary bytes with the checker's reader, a number or a triple at a time or up to
// the end of white space, the bytes arriving in pieces of sizes the fuzzer chooses, and
// compares every read with the byte-by-byte reference: the status, the values, and the offset
// where the next read begins.
//
// Input: one byte of settings (bits 0-2: how many piece sizes follow, less one; bit 3: the
// source fails with an I/O error at its end instead of ending; bits 4-5: the capacity for the
// token taken after a failed read; bit 6: the reads of a triple are runs of one to four
// triples by readTriples; bit 7: the bytes are spelled as tokens, Spelling::kTokens), then
// the piece sizes, one byte each, then a byte whose bits, in turn, say which reads are of a
// triple, then one whose bits say which reads look for the end instead (readEnd), then the
// bytes read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "number_reader.h"
#include "piece_source.h"
#include "reference_reader.h"

namespace {

using checker::ReadStatus;

constexpr std::size_t kTokenCapacities[] = {1, 2, 8, 31};

[[noreturn]] void mismatch(const char* what, int read, unsigned long long got,
                           unsigned long long want) {
  std::fprintf(stderr, "number reader: read %d: %s is %llu, the reference says %llu\n", read, what,
               got, want);
  std::abort();
}

void expectEqual(const char* what, int read, unsigned long long got, unsigned long long want) {
  if (got != want) mismatch(what, read, got, want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t settings = input.takeByte();
  std::array<std::size_t, 8> sizes{};
  const std::size_t sizeCount = (settings & 7u) + 1;
  for (std::size_t i = 0; i < sizeCount; ++i) sizes[i] = input.takePieceSize();
  const bool failsAtEnd = (settings & 8u) != 0;
  const std::size_t tokenCapacity = kTokenCapacities[(settings >> 4) & 3u];
  const bool runs = (settings & 64u) != 0;
  const bool tokens = (settings & 128u) != 0;

  const std::uint8_t triples = input.takeByte();
  const std::uint8_t ends = input.takeByte();

  fuzz::PieceSource source(input.rest(), std::span(sizes.data(), sizeCount), failsAtEnd);
  checker::NumberReader reader(source,
                              tokens ? checker::Spelling::kTokens : checker::Spelling::kTextFile);
  fuzz::ReferenceReader reference(input.rest(), failsAtEnd, tokens);

  // A read that fails either consumes a sign or fails again at the same place, so the loop
  // ends at the second failure in a row, after at most twice as many reads as there are bytes
  // (a look for the end that does not find it consumes only white space, and fails).
  ReadStatus previous = ReadStatus::kNumber;
  ReadStatus status = ReadStatus::kNumber;
  for (int read = 1; status == ReadStatus::kNumber || previous == ReadStatus::kNumber; ++read) {
    previous = status;
    const bool triple = ((triples >> (read % 8)) & 1u) != 0;
    const bool end = ((ends >> (read % 8)) & 1u) != 0;
    std::array<std::int32_t, 3> values;  // a failed read must leave them as they were
    values.fill(0x5eed);
    std::array<std::int32_t, 3> wanted = values;
    ReadStatus wantedStatus;
    if (end) {
      status = reader.readEnd();
      wantedStatus = reference.readEnd();
    } else if (triple && runs) {
      // Each triple handed over is compared at once with the reference's next one; the run
      // ends after `length` of them or at the first that cannot be read.
      const int length = 1 + read % 4;
      int handed = 0;
      const auto take = [&](std::int32_t first, std::int32_t second, std::int32_t third) {
        std::array<std::int32_t, 3> want = values;
        int wantStored = -1;
        expectEqual("the status of a triple in a run", read,
                    static_cast<unsigned>(reference.readThree(want[0], want[1], want[2], wantStored)),
                    static_cast<unsigned>(ReadStatus::kNumber));
        expectEqual("a value in a run", read, static_cast<std::uint32_t>(first),
                    static_cast<std::uint32_t>(want[0]));
        expectEqual("a value in a run", read, static_cast<std::uint32_t>(second),
                    static_cast<std::uint32_t>(want[1]));
        expectEqual("a value in a run", read, static_cast<std::uint32_t>(third),
                    static_cast<std::uint32_t>(want[2]));
        return ++handed < length;
      };
      std::int32_t partial[3] = {0x5eed, 0x5eed, 0x5eed};
      int stored = -1;
      status = reader.readTriples(take, partial, stored);
      wantedStatus = ReadStatus::kNumber;
      if (status != ReadStatus::kNumber) {
        int wantedStored = -1;
        wantedStatus = reference.readThree(wanted[0], wanted[1], wanted[2], wantedStored);
        expectEqual("the count stored", read, static_cast<unsigned>(stored),
                    static_cast<unsigned>(wantedStored));
        // Only the numbers stored are told.
        for (int i = 0; i < 3 && i < stored; ++i) values[static_cast<std::size_t>(i)] = partial[i];
      }
    } else if (triple) {
      int stored = -1;
      int wantedStored = -1;
      status = reader.readThree(values[0], values[1], values[2], stored);
      wantedStatus = reference.readThree(wanted[0], wanted[1], wanted[2], wantedStored);
      expectEqual("the count stored", read, static_cast<unsigned>(stored),
                  static_cast<unsigned>(wantedStored));
    } else {
      status = reader.readInt(values[0]);
      wantedStatus = reference.readInt(wanted[0]);
    }
    expectEqual("the status", read, static_cast<unsigned>(status),
                static_cast<unsigned>(wantedStatus));
    for (std::size_t i = 0; i < values.size(); ++i) {
      expectEqual("a value", read, static_cast<std::uint32_t>(values[i]),
                  static_cast<std::uint32_t>(wanted[i]));
    }
    expectEqual("the offset", read, reader.offset(), reference.offset());
    if (status == ReadStatus::kNotANumber) {
      expectEqual("the token offset", read, reader.tokenOffset(), reference.tokenOffset());
    }
  }

  if (status == ReadStatus::kNotANumber) {
    char token[32];
    reader.takeToken(token, tokenCapacity);
    const std::string wanted = reference.takeToken(tokenCapacity);
    if (wanted != token) {
      std::fprintf(stderr, "number reader: the token is '%s', the reference says '%s'\n", token,
                   wanted.c_str());
      std::abort();
    }
  }
  return 0;
}
