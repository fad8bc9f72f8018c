/*
 * Turns a failed solve into Italian text: a fixed headline chosen from the outcome, and a one-line
 * reason found by looking at the problem's data again. solveFailureReason sends an infeasible
 * result to a scan of contents against targets, and an unreliable one to a scan of costs if the
 * result is marked unbounded. Both scans gather names, join them and cut the line to the row's
 * width.
 */
#include "formulation/failure_reason.h"

#include <string_view>
#include <vector>

#include "catalogue/nutrient_form_names.h"

namespace {

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  // The separator goes in only once there is text before it: "A" and "B" give "A, B", and an empty
  // list gives "".
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// The reason fits on its row; a list too long for it is cut there.
std::string cutToWidth(std::string text) {
  if (text.size() > size_t(failureReasonWidth)) text.resize(failureReasonWidth);
  return text;
}

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of spaces only must leave here, since substr throws when asked to start at npos.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool someCandidateContains(const FormulationProblem& problem, NutrientForm form) {
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (problem.candidates[c].content[form] > 0) return true;
  return false;
}

std::string infeasibleReason(const FormulationProblem& problem) {
  if (problem.candidateCount == 0) return "Nessun concime nel catalogo.";
  std::vector<std::string> missing;
  for (NutrientForm form : nutrientForms)
    if (problem.target[form] > 0 && !someCandidateContains(problem, form))
      missing.push_back(nutrientFormNames[form].reasonLabel);
  // Each form asked above 0 has some candidate that contains it, so no single form can be blamed.
  if (missing.empty()) return "Obiettivi incompatibili con il catalogo.";
  return cutToWidth("Nessun concime contiene: " + joined(missing));
}

std::string unreliableReason(const FormulationProblem& problem, const SolveResult& result) {
  if (!result.costUnbounded) return "Calcolo instabile: verificare i dati del catalogo.";
  std::vector<std::string> names;
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (problem.candidates[c].costPerQuintal < 0.0f) names.push_back(trimmed(problem.candidates[c].name));
  return cutToWidth("Costo negativo: " + joined(names));
}

}  // namespace

std::string solveFailureReason(const FormulationProblem& problem, const SolveResult& result) {
  switch (result.outcome) {
    case SolveOutcome::Infeasible: return infeasibleReason(problem);
    case SolveOutcome::Unreliable: return unreliableReason(problem, result);
    default: return "";
  }
}

const char* solveFailureMessage(SolveOutcome outcome) {
  return outcome == SolveOutcome::Infeasible ? "Soluzione Impossibile !!" : "Soluzione non attendibile !!";
}
