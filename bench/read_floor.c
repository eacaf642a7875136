/* read_floor: the benchmark's floor. It only read(2)s "bank.inp" and then "bank.out" through a
 * 1 MiB buffer, which is what any checker has to pay before it looks at a single byte. */

#include <fcntl.h>
#include <unistd.h>

static char buffer[1 << 20];

static int drain(const char* path) {
  int fd = open(path, O_RDONLY);
  ssize_t got;
  if (fd < 0) return 1;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
  }
  return got < 0;
}

int main(void) { return drain("bank.inp") | drain("bank.out"); }
