// Main-menu entry 3: the targets screen, the solver, and its report.
#include "formulation/screens/optimisation_screen.h"

#include <string>

#include "catalogue/unreadable_records.h"
#include "console/screen/text_console.h"
#include "formulation/load_candidates.h"
#include "formulation/report_figures.h"
#include "formulation/screens/results_report.h"
#include "formulation/screens/targets_screen.h"
#include "formulation/simplex_solver.h"
#include "ui/failure_notice.h"

namespace {

// Row 24 is blank while only the title stands; the message ends with no line
// end, so nothing scrolls.
constexpr int kUnreadableRow = 24, kUnreadableColumn = 2;
constexpr size_t kUnreadableWidth = 79 - kUnreadableColumn + 1;

// A catalogue with a record that cannot be read gives no answer: the
// cheapest mix without that fertiliser could be the wrong one.  Said before
// any target is asked, so none is typed in vain.
void reportUnreadableCatalogue(TextConsole& console, const UnreadableRecords& unreadable) {
  const std::string before = "Catalogo illeggibile (record ", after = "): calcolo non eseguito";
  const std::string numbers = unreadableNumbersText(unreadable, kUnreadableWidth - before.size() - after.size());
  console.moveCursor(kUnreadableRow, kUnreadableColumn);
  showFailureUntilKey(console, before + numbers + after, PrintEnding::Stay);
}

// The answer as the results screen lists it, for the screens that take it further.
SessionAnswer answerOf(const SolveResult& result, const FormulationProblem& problem) {
  SessionAnswer answer;
  answer.computed = true;
  for (const ReportLine& line : reportFigures(result, problem).lines) {
    const CandidateFertiliser& candidate = problem.candidates[size_t(line.candidate)];
    answer.doses.push_back({candidate.catalogueNumber, candidate.name, line.quantity, candidate.costPerQuintal});
  }
  for (int c = 1; c <= problem.candidateCount; ++c)
    answer.present[size_t(problem.candidates[size_t(c)].catalogueNumber)] = true;
  return answer;
}

}  // namespace

void runOptimisation(TextConsole& console, CatalogueFile& catalogue) {
  SessionAnswer unused;
  runOptimisation(console, catalogue, unused);
}

void runOptimisation(TextConsole& console, CatalogueFile& catalogue, SessionAnswer& last) {
  console.setColour(Colour::Green, Colour::Black);
  console.clearScreen();
  console.moveCursor(3, 33);
  console.writeText("OTTIMIZZAZIONE", PrintEnding::Stay);

  // Loaded after the title is shown, before anything is asked.
  UnreadableRecords unreadable;
  FormulationProblem problem = loadCandidates(catalogue, unreadable);
  if (unreadable.any()) {
    reportUnreadableCatalogue(console, unreadable);
    return;
  }
  if (!readTargets(console, problem)) return;

  const SolveResult result = solveLeastCost(problem);
  if (result.outcome == SolveOutcome::Optimal) {
    last = answerOf(result, problem);
    showResults(console, result, problem);
  } else {
    showSolveFailure(console, result, problem);
  }
}
