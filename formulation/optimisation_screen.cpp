// Main-menu entry 3: the targets screen, the solver, and its report.
#include "formulation/optimisation_screen.h"

#include "console/screen/text_console.h"
#include "formulation/load_candidates.h"
#include "formulation/results_report.h"
#include "formulation/simplex_solver.h"
#include "formulation/targets_screen.h"

void runOptimisation(TextConsole& console, CatalogueFile& catalogue) {
  console.setColour(Colour::Green, Colour::Black);
  console.clearScreen();
  console.moveCursor(3, 33);
  console.writeText("OTTIMIZZAZIONE", PrintEnding::Stay);

  // Loaded after the title is shown, before anything is asked.
  FormulationProblem problem = loadCandidates(catalogue);
  if (!readTargets(console, problem)) return;

  const SolveResult result = solveLeastCost(problem);
  if (result.outcome == SolveOutcome::Optimal)
    showResults(console, result, problem);
  else
    showSolveFailure(console, result, problem);
}
