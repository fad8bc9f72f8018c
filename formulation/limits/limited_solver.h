// solveWithLimits: the cheapest mix within the user's limits, in the two
// passes of the program (exact targets if they have an answer within the
// limits, else the targets as minimums within the limits and the over-run
// allowance).  Solved in double by GLPK; an answer is given only when its
// check holds (the certificate for a linear programme, the limits for a
// mixed-integer one).
#pragma once

#include <array>

#include "formulation/formulation_problem.h"
#include "formulation/limits/bounded_model.h"
#include "formulation/limits/mix_limits.h"
#include "formulation/limits/model_answer.h"
#include "formulation/solve_outcome.h"

struct LimitedAnswer {
  SolveOutcome outcome = SolveOutcome::Unreliable;
  int pass = 0;                                      // Optimal: 1 exact targets, 2 minimums
  bool mixedInteger = false;                         // a least dose when used or a most number was in force
  double total = 0.0;                                // sum of cost x dose, candidates 1..N in order
  std::array<double, maxCandidateCount + 1> dose{};  // Ql/ha, positions 1..N
  // Linear answers: what one more unit of each target costs by the
  // certified duals of the pass that answered.
  PerNutrientForm<double> formDual{};
  LinearBasis basis;  // linear answers: the optimal basis of the pass that answered
};

// Never fails loudly: a candidateCount outside 0..100, a cost that is no
// number, or an answer that fails its check gives Unreliable; Infeasible
// when neither pass has an answer within the limits.
LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits);

// The two passes' linear models kept loaded across one report's questions,
// so that each question asked again with a target or a limit moved starts
// from the basis the last one ended in.  Built on first use.
struct LoadedPasses {
  std::array<std::unique_ptr<LinearResolver>, 2> pass;
  // Every question solved afresh, as if asked alone: what the answers from
  // a loaded model must equal.
  bool afresh = false;
  // Set by the first mixed-integer answer that cannot be vouched for.  A
  // field's problem is proved in milliseconds; data no field has (prices of
  // millions beside contents of -9) can keep the library at each question
  // for its whole time limit, so once one fails the report asks nothing
  // more: its later figures are told as not available.
  bool mixedIntegerUnvouched = false;
};

// As above, each pass's linear programme solved by `loaded` (the same
// answers and checks; an answer that fails its check after a warm start is
// solved afresh and checked again).
LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits, LoadedPasses& loaded);

// The answer of one model of `pass`, Optimal only with its check passed;
// Infeasible when the model has none, Unreliable on any other failure.
LimitedAnswer checkedAnswerOf(const BoundedModel& model, int pass);
