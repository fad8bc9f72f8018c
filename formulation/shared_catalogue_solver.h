// Least-cost answers for many sets of targets against one catalogue, each
// the very answer solveLeastCost gives, bit for bit, but found with less
// work.
//
// Where the method goes depends on the targets only through column RC: the
// entering column is read off an objective row, and every cell but RC is
// made from the candidates' columns and the pivots so far.  So the tableaux
// met on the way (all but their column RC) are kept, each under the pivots
// that led to it, and a later set of targets that makes the same pivots
// follows them, computing column RC alone; an answer's certificate is
// likewise made once for its final basis and completed for each set.  Sets of targets met in the field
// take few different ways: 100,000 of them against 30 fertilisers take
// about 800.
#pragma once

#include <memory>

#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

class SharedCatalogueSolver {
 public:
  // The tableaux kept at most (about 4.6 KB each, an optimal one 2.9 KB
  // more for the half of its certificate its basis decides); a way beyond
  // them is solved in full each time.
  static constexpr int kMostTableaux = 2048;

  SharedCatalogueSolver();
  ~SharedCatalogueSolver();
  SharedCatalogueSolver(const SharedCatalogueSolver&) = delete;
  SharedCatalogueSolver& operator=(const SharedCatalogueSolver&) = delete;

  // solveLeastCost(problem).  Every problem given to one solver must have
  // the same candidates (its targets are free); never fails otherwise.
  SolveResult solve(const FormulationProblem& problem);

  int keptTableaux() const;   // so far
  long solvedInFull() const;  // problems whose way went beyond what is kept

 private:
  struct Ways;
  std::unique_ptr<Ways> ways_;
};
