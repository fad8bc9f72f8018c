// The least-cost question under limits written out as the text of a linear
// or mixed-integer programme (CPLEX LP format), straight from the problem
// and the limits, sharing nothing with the program's own model, so that
// other solvers can answer it independently.  Catalogue numbers are the
// candidate positions.
#pragma once

#include <string>
#include <vector>

#include "formulation/formulation_problem.h"
#include "formulation/limits/mix_limits.h"

// `pass` 1: every target met exactly; 2: as minimums, with the allowance.
// "" when the text would have a row that cannot hold (a row no candidate
// has a content in, and whose bounds exclude 0) or a dose range that is
// empty: that pass has no answer.
// With `fixedDoses` (positions 1..N) every dose is fixed at its value: the
// text then has an answer exactly when those doses keep every limit.
std::string limitedLpText(const FormulationProblem& problem, const MixLimits& limits, int pass,
                          const std::vector<double>* fixedDoses = nullptr);

struct TextAnswer {
  enum Status { Optimal, Infeasible, Failed } status = Failed;
  double cost = 0.0;
  std::vector<double> doses;  // cbc only: the doses of its answer, positions 1..N
};

// The text solved by GLPK read from it (glp_read_lp; glp_simplex, or
// glp_intopt at gap 0 when it has binaries).
TextAnswer solveTextWithGlpk(const std::string& text);

// The text solved by coinor-cbc, run as a process.
TextAnswer solveTextWithCbc(const std::string& text);

// Both passes, as the program answers: pass 1 if it has an answer, else
// pass 2.  `solve` is one of the two above.
struct TwoPassAnswer {
  TextAnswer answer;
  int pass = 0;
};
TwoPassAnswer solveBothPasses(const FormulationProblem& problem, const MixLimits& limits,
                              TextAnswer (*solve)(const std::string&));
