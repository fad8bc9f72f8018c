/*
 * Reports a broken rule on stderr, flushed first because abort() may skip flushing.
 */
#include "console/rule_check.h"

#include <cstdio>
#include <cstdlib>

void ruleBroken(const char* rule, const char* condition, const char* file, int line) {
  std::fprintf(stderr, "zolmira: %s: broken at %s:%d (%s)\n", rule, file, line, condition);
  std::fflush(stderr);
  std::abort();
}
