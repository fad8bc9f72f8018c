// The second half of solveLeastCost, for a caller that ran the single-
// precision method itself: the answer of its run, proven, or found again in
// double cells when the run or its proof fails.
#pragma once

#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"

// Proves an optimal float tableau's answer as certifyOptimality would, for a
// caller that knows more of it beforehand.
struct FloatAnswerCertifier {
  virtual ~FloatAnswerCertifier() = default;
  // certifyOptimality(problem, answer, certificate), every field bit for bit;
  // a proof that fails is a certificate that does not hold.
  virtual void certify(const FormulationProblem& problem, const TableauAnswer& answer,
                       OptimalityCertificate& certificate) const = 0;
};

// What solveLeastCost answers for `problem` when its float method, with
// RoundOffPolicy::Report, ends as `first` on the tableau `single` (read only
// when Optimal; its cells are left as they are).  The float answer is proven
// by `certifier` when given, else by certifyOptimality.
SolveResult answerOfFloatRun(const FormulationProblem& problem, SimplexTableau<float>& single,
                             const simplex::MethodRun& first, const FloatAnswerCertifier* certifier = nullptr);
