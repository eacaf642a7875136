#ifndef TESTMAKER_TEST_SET_H_
#define TESTMAKER_TEST_SET_H_

#include <string>
#include <vector>

namespace testmaker {

/// One test of the set, with its jury answer.
struct Test {
  std::string group;   // "sample" or "secret"
  std::string name;    // the file name without its extension
  std::string input;   // the test, laid out as the validator demands (LF line ends)
  std::string answer;  // the reference solution's transfer list
};

/// The whole set, or why it could not be made.
struct TestSet {
  std::vector<Test> tests;
  std::string error;  // one line, no line end; empty when the set is complete

  bool complete() const { return error.empty(); }
};

/// Makes every test from its fixed seed, in the set's order: the samples (the bundled example
/// and three that show the rules), then the secret tests (the grid of the grid generator at
/// fixed seeds, random tests up to the limits, chains, stars, cycles whose nets are zero,
/// duplicate and opposite debts, the largest amounts and nets, the smallest tests). Each test
/// is held against the validator, and answered by the reference solution; a test that breaks
/// a rule ends the making with an error naming it.
TestSet makeTestSet();

}  // namespace testmaker

#endif  // TESTMAKER_TEST_SET_H_
