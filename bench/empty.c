/* empty: the benchmark's cost of starting and ending a process, and nothing else. */

int main(void) { return 0; }
