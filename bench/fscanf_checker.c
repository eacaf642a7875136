/* fscanf_checker: the benchmark's baseline. It judges "bank.out" against "bank.inp" by the same
 * rule as clearjudge and writes the same verdict line into "bank.err", reading every number with
 * fscanf("%d") the way checkers are commonly written. It is meant for well-formed files only:
 * a number that cannot be read ends the judging as an unsettled answer. */

#include <stdio.h>

#define MAX_BANK 30000

static unsigned debit[MAX_BANK + 1];
static unsigned credit[MAX_BANK + 1];

static int readInt(FILE* f, int* value) { return fscanf(f, "%d", value) == 1; }

static int verdict(FILE* out, const char* line) {
  fputs(line, out);
  return 0;
}

int main(void) {
  FILE* test = fopen("bank.inp", "r");
  FILE* answer = fopen("bank.out", "r");
  FILE* result = fopen("bank.err", "wb");
  int n, m, payer, payee, amount, i;
  if (test == NULL || result == NULL) return 2;
  if (!readInt(test, &n) || n > MAX_BANK) return 2;

  for (i = 1; i <= n; ++i) debit[i] = credit[i] = 0;
  for (;;) {
    if (!readInt(test, &payer)) return 2;
    if (payer == 0) break;
    if (!readInt(test, &payee) || !readInt(test, &amount)) return 2;
    if (payer < 1 || payer > n || payee < 1 || payee > n) return 2;
    debit[payer] += (unsigned)amount;
    credit[payee] += (unsigned)amount;
  }
  for (i = 1; i <= n; ++i) {
    if ((int)debit[i] > (int)credit[i]) {
      debit[i] -= credit[i];
      credit[i] = 0;
    } else if ((int)debit[i] < (int)credit[i]) {
      credit[i] -= debit[i];
      debit[i] = 0;
    } else {
      debit[i] = credit[i] = 0;
    }
  }

  if (answer == NULL || !readInt(answer, &m))
    return verdict(result, "Bank account not cleaned!\r\n");
  for (i = 1; i <= m; ++i) {
    if (!readInt(answer, &payer) || !readInt(answer, &payee) || !readInt(answer, &amount)) {
      return verdict(result, "Bank account not cleaned!\r\n");
    }
    if (payer < 1 || payer > n || payee < 1 || payee > n) {
      return verdict(result, "Ivalid bank number!\r\n");
    }
    debit[payer] -= (unsigned)amount;
    credit[payee] -= (unsigned)amount;
  }
  for (i = 1; i <= n; ++i) {
    if (debit[i] != 0 || credit[i] != 0) return verdict(result, "Bank account not cleaned!\r\n");
  }
  return verdict(result, "Cleaning OK!\r\n");
}
