// Main-menu entry 3: the targets screen, the solver, and its report.
#include "formulation/screens/optimisation_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "catalogue/unreadable_records.h"
#include "console/screen/text_console.h"
#include "formulation/limits/limited_report.h"
#include "formulation/load_candidates.h"
#include "formulation/report_figures.h"
#include "formulation/results_explanation.h"
#include "formulation/screens/limits_screen.h"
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

// The quantities of an answer as the results screen lists them, for the
// screens that take it further: those above 0.01 Ql/ha.
SessionAnswer answerOf(const FormulationProblem& problem, const std::array<float, maxCandidateCount + 1>& quintals) {
  SessionAnswer answer;
  answer.computed = true;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const CandidateFertiliser& candidate = problem.candidates[size_t(c)];
    answer.present[size_t(candidate.catalogueNumber)] = true;
    if (quintals[size_t(c)] > 0.01f)
      answer.doses.push_back(
          {candidate.catalogueNumber, candidate.name, quintals[size_t(c)], candidate.costPerQuintal});
  }
  return answer;
}

// The screen row where the first explanation line goes, as drawResults
// writes the table from row 3 and leaves one row empty after it.
int firstExplanationRow(const ReportRows& rows) {
  int row = 3;
  for (const std::string& line : rows.table) row += rowsTaken(line);
  return row + 1;
}

// The explanation ends with one line per binding limit, below the entry
// lines of the unused fertilisers.  When not all of it fits above row 25,
// the limits the user set come first: entry lines are given up, from the
// last, to make room for them (and their heading with the last of them).
void makeRoomForLimitLines(ReportRows& rows, size_t entryLines, size_t limitLines) {
  std::vector<std::string>& lines = rows.explanation;
  if (entryLines == 0 || entryLines + limitLines + 1 > lines.size()) return;
  const size_t headingAt = lines.size() - limitLines - entryLines - 1;
  const int first = firstExplanationRow(rows);
  while (entryLines > 0 && explanationThatFits(lines, first).size() < lines.size()) {
    lines.erase(lines.begin() + std::ptrdiff_t(headingAt + entryLines));
    if (--entryLines == 0) lines.erase(lines.begin() + std::ptrdiff_t(headingAt));
  }
}

// The answer within limits, on the same screens: the results with the
// limits' lines, or the failure message with the conflict on row 24.
void showLimitedAnswer(TextConsole& console, CatalogueFile& catalogue, const FormulationProblem& problem,
                       const MixLimits& limits, SessionAnswer& last) {
  const CandidatePositions numbers = cataloguePositions(catalogue);
  const LimitedReport report = limitedReport(problem, numbers, limits);
  if (report.answer.outcome != SolveOutcome::Optimal) {
    showFailureWithReason(console, report.answer.outcome, report.failureReason);
    return;
  }
  std::array<float, maxCandidateCount + 1> quintals{};
  for (int c = 1; c <= problem.candidateCount; ++c)
    quintals[size_t(c)] = static_cast<float>(report.answer.dose[size_t(c)]);
  last = answerOf(problem, quintals);
  ReportRows rows = limitedReportRows(report, problem, numbers, limits);
  const auto told = size_t(std::count_if(report.entries.begin(), report.entries.end(),
                                         [](const LimitedEntryPrice& entry) { return entry.known; }));
  makeRoomForLimitLines(rows, std::min(told, size_t(maxEntryLines)), report.binding.size());
  drawResults(console, rows);
  waitKeyThenMainMenu(console);
}

}  // namespace

void runOptimisation(TextConsole& console, CatalogueFile& catalogue) { runOptimisation(console, catalogue, {}); }

void runOptimisation(TextConsole& console, CatalogueFile& catalogue, const MixLimits& limits) {
  SessionAnswer unused;
  runOptimisation(console, catalogue, limits, unused);
}

void runOptimisation(TextConsole& console, CatalogueFile& catalogue, const MixLimits& limits, SessionAnswer& last) {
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
  if (!limits.empty()) {
    showLimitedAnswer(console, catalogue, problem, limits, last);
    return;
  }

  const SolveResult result = solveLeastCost(problem);
  if (result.outcome == SolveOutcome::Optimal) {
    last = answerOf(problem, result.shownQuantity);
    showResults(console, result, problem);
  } else {
    showSolveFailure(console, result, problem);
  }
}
