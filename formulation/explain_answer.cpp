#include "formulation/explain_answer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "formulation/dual_face.h"
#include "formulation/entry_prices.h"

namespace {

constexpr double kRoundOff = 1e-9;

double worthAt(const PerNutrientForm<double>& duals, const CandidateFertiliser& candidate) {
  double worth = 0.0;
  for (NutrientForm form : nutrientForms) worth += duals[form] * double(candidate.content[form]);
  return worth;
}

// The certificate's duals are the only optimal ones and price no candidate
// above its cost by more than round-off: the face is that one point.
bool faceIsOnePoint(const FormulationProblem& problem, const OptimalityCertificate& certificate) {
  if (!certificate.dualsUnique) return false;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const double cost = double(problem.candidates[c].costPerQuintal);
    if (!(certificate.reducedCost[size_t(c)] >= -kRoundOff * std::max(1.0, std::fabs(cost)))) return false;
  }
  return true;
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
  // programme over the face is built once, on first need: the duals that
  // make the certified mix optimal, or, when the mix sits a hair off the
  // optimum and no dual makes it optimal, the duals of greatest worth.
  const bool onePoint = faceIsOnePoint(problem, result.certificate);
  std::optional<DualFace> face, worthFace;
  auto leastWorth = [&](int c) -> FaceMinimum {
    if (onePoint) return {FaceMinimum::Least, worthAt(result.certificate.duals, problem.candidates[c])};
    const std::vector<double> contents = contentsOf(problem.candidates[c]);
    if (!worthFace) {
      if (!face) face.emplace(targetsDualFace(problem, result.pass, result.certificate.quantity));
      const FaceMinimum least = face->least(contents);
      if (least.status != FaceMinimum::Failed) return least;
      worthFace.emplace(targetsWorthFace(problem, result.pass));
    }
    return worthFace->least(contents);
  };
  explanation.entries = entryPrices(problem, result.pass, unused, leastWorth);
  return explanation;
}
