// ZOLMIRA_ASSERT(condition, rule): a rule the code keeps, checked in every
// build type, Release included.  Where a rule is stated (the catalogue
// file's, the simplex method's), its checks stand at the places that keep
// it, each naming the rule.  A broken rule is a fault of the program, never
// of its input: it writes the rule, the condition and the place on stderr
// and aborts, so the end is that of a crash (the terminal put back, the
// catalogue's bytes as the kernel holds them).
#pragma once

[[noreturn]] void ruleBroken(const char* rule, const char* condition, const char* file, int line);

#define ZOLMIRA_ASSERT(condition, rule) \
  ((condition) ? static_cast<void>(0) : ruleBroken((rule), #condition, __FILE__, __LINE__))
