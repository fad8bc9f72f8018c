// Main-menu entry 3: the targets screen, the solver, and its report.
#include "formulation/screens/optimisation_screen.h"

#include <string>

#include "catalogue/unreadable_records.h"
#include "console/screen/text_console.h"
#include "formulation/load_candidates.h"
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

}  // namespace

void runOptimisation(TextConsole& console, CatalogueFile& catalogue) {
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
  if (result.outcome == SolveOutcome::Optimal)
    showResults(console, result, problem);
  else
    showSolveFailure(console, result, problem);
}
