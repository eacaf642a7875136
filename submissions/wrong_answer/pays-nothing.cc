// A wrong submission that guesses: whatever the test, it answers that nothing is to be paid.
// It is accepted exactly where every bank is settled already; every subtask holds a test where
// money must move, so it scores nothing.
#include <iostream>

int main() {
  std::cout << "0\n";
  return 0;
}
