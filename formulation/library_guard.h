// The LP/MIP library stops the whole process on a failure of its own (an
// assertion on data far outside any catalogue's range, such as costs of
// billions beside contents of -9).  Its solves run here under its error
// hook instead: on such a failure control comes back to the caller, the
// library's whole environment is freed as its manual asks, and every
// programme made in it is lost with it.  A LibraryProblem knows when its
// programme went that way and is then neither solved nor deleted again.
#pragma once

#include <glpk.h>

// What a guarded call returns when the library failed inside: its
// environment, every programme of it included, is gone.  The library's own
// return codes are 0 and its positive error codes.
constexpr int libraryFailed = -1;

// glp_simplex(lp, &parameters) with nothing written to the terminal: its
// return code, or libraryFailed.
int guardedSimplex(glp_prob* lp, const glp_smcp& parameters);

// glp_intopt(lp, &parameters) with nothing written to the terminal: its
// return code, or libraryFailed.
int guardedIntopt(glp_prob* lp, const glp_iocp& parameters);

// How many environments of the library a failure has freed so far.
int freedLibraryEnvironments();

// One programme of the library, made with its holder and deleted with it,
// unless a failure freed it before.
class LibraryProblem {
 public:
  LibraryProblem();
  ~LibraryProblem();
  LibraryProblem(const LibraryProblem&) = delete;
  LibraryProblem& operator=(const LibraryProblem&) = delete;

  glp_prob* get() const { return lp_; }
  // The programme went with an environment a failure freed: it must not be
  // touched again.
  bool lost() const { return environment_ != freedLibraryEnvironments(); }

 private:
  glp_prob* lp_;
  int environment_;
};

// For tests: the guarded call after the next `callsToPass` ones fails
// inside the library as a real failure does (through its own error
// routine, on an argument out of range).  A negative count disarms it.
void failGuardedCallAfter(int callsToPass);
