#include "formulation/library_guard.h"

#include <csetjmp>

namespace {

struct Recovery {
  std::jmp_buf at;
};

// Called by the library on its failure; the jump crosses the library's C
// frames only, back into guardedCall.
extern "C" void returnFromLibraryError(void* info) { std::longjmp(static_cast<Recovery*>(info)->at, 1); }

// The library writes its failure and its progress to the standard output,
// where the screen is; nothing of it goes there.
extern "C" int keepLibraryOutput(void* /*info*/, const char* /*text*/) { return 1; }

int freedEnvironments = 0;
int callsBeforeForcedFailure = -1;

bool forcedFailureDue() {
  if (callsBeforeForcedFailure < 0) return false;
  return callsBeforeForcedFailure-- == 0;
}

// Exactly one of `simplex` and `integer` is given.  Between the setjmp and
// the library's call nothing with a destructor lives in this frame, and no
// local is changed that the failure's branch reads.
int guardedCall(glp_prob* lp, const glp_smcp* simplex, const glp_iocp* integer) {
  Recovery recovery;
  if (setjmp(recovery.at) != 0) {
    glp_free_env();
    ++freedEnvironments;
    return libraryFailed;
  }
  glp_error_hook(returnFromLibraryError, &recovery);
  glp_term_hook(keepLibraryOutput, nullptr);
  if (forcedFailureDue()) glp_set_col_bnds(lp, glp_get_num_cols(lp) + 1, GLP_FR, 0.0, 0.0);
  const int run = simplex != nullptr ? glp_simplex(lp, simplex) : glp_intopt(lp, integer);
  glp_term_hook(nullptr, nullptr);
  glp_error_hook(nullptr, nullptr);
  return run;
}

}  // namespace

int guardedSimplex(glp_prob* lp, const glp_smcp& parameters) { return guardedCall(lp, &parameters, nullptr); }

int guardedIntopt(glp_prob* lp, const glp_iocp& parameters) { return guardedCall(lp, nullptr, &parameters); }

int freedLibraryEnvironments() { return freedEnvironments; }

LibraryProblem::LibraryProblem() : lp_(glp_create_prob()), environment_(freedEnvironments) {}

LibraryProblem::~LibraryProblem() {
  if (!lost()) glp_delete_prob(lp_);
}

void failGuardedCallAfter(int callsToPass) { callsBeforeForcedFailure = callsToPass; }
