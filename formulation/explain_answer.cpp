#include "formulation/explain_answer.h"

#include <memory>
#include <optional>

#include "formulation/dual_face.h"
#include "formulation/entry_prices.h"

namespace {

double worthAt(const PerNutrientForm<double>& duals, const CandidateFertiliser& candidate) {
  double worth = 0.0;
  for (NutrientForm form : nutrientForms) worth += duals[form] * double(candidate.content[form]);
  return worth;
}

}  // namespace

TargetsAnswer leastCostAnswers(const FormulationProblem& problem) {
  auto asked = std::make_shared<FormulationProblem>(problem);
  return [asked](const PerNutrientForm<int16_t>& targets) -> std::optional<AnsweredTargets> {
    asked->target = targets;
    const SolveResult result = solveLeastCost(*asked);
    if (result.outcome != SolveOutcome::Optimal) return std::nullopt;
    return AnsweredTargets{result.certificate.total, result.pass};
  };
}

AnswerExplanation explainAnswer(const FormulationProblem& problem, const SolveResult& result) {
  AnswerExplanation explanation;
  if (result.outcome != SolveOutcome::Optimal) return explanation;
  explanation.pass = result.pass;
  explanation.total = result.certificate.total;
  explanation.certified = result.certificate.holds;
  if (!explanation.certified) return explanation;
  explanation.marginalCosts = marginalCosts(problem.target, explanation.total, leastCostAnswers(problem));

  std::vector<int> unused;
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (!result.shown(c)) unused.push_back(c);
  if (unused.empty()) return explanation;
  // With one optimal set of duals the face is that point; otherwise the
  // programme over the face is built once, on first need.
  std::optional<DualFace> face;
  auto leastWorth = [&](int c) -> FaceMinimum {
    if (result.certificate.dualsUnique)
      return {FaceMinimum::Least, worthAt(result.certificate.duals, problem.candidates[c])};
    if (!face) face.emplace(targetsDualFace(problem, result.pass, explanation.total));
    std::vector<double> contents;
    for (int16_t content : problem.candidates[c].content) contents.push_back(double(content));
    return face->least(contents);
  };
  explanation.entries = entryPrices(problem, result.pass, unused, leastWorth);
  return explanation;
}
