#ifndef TESTMAKER_TEST_SET_H_
#define TESTMAKER_TEST_SET_H_

#include <string>
#include <vector>

namespace testmaker {

/// One test of the set, with its jury answer.
struct Test {
  std::string group;            // "sample" or "secret"
  std::string name;             // the file name without its extension
  std::string input;            // the test, laid out as the validator demands (LF line ends)
  std::string answer;           // the reference solution's transfer list
  int madeFor = 0;              // a secret test's subtask, whose constraint it is made to meet
  std::vector<int> subtasks{};  // a secret test's subtasks: those whose constraint it meets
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
/// duplicate and opposite debts, the largest amounts and nets, the smallest tests, then the
/// tests made for the subtasks below the full limits). Each test is held against the
/// validator, and answered by the reference solution; each secret test is held against every
/// subtask's constraint, and counts in those it meets (the samples count in none). A test
/// that breaks a rule, a secret test outside the subtask it is made for, or a subtask without
/// a test where money must move, ends the making with an error naming it.
TestSet makeTestSet();

}  // namespace testmaker

#endif  // TESTMAKER_TEST_SET_H_
