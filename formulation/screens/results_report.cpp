#include "formulation/screens/results_report.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"
#include "console/screen/text_console.h"
#include "formulation/failure_reason.h"
#include "formulation/report_figures.h"
#include "formulation/results_explanation.h"

namespace {

// Code page 437: 0x85 is "à", 0xEE is "ε".
constexpr const char* kHeadingLeft = "     Zolmira";
constexpr const char* kTotalsLabel = " Unit\x85 totali apportate/Ha. :";
constexpr const char* kObjectiveLabel = " Unit\x85        Obiettivo/Ha. :";
const std::string kRule(79, '-');
// Each form's code heads its units column, right-aligned in the column's 5 characters.
const std::string kHeadingRight = [] {
  std::string heading = "Ql. x Ha.   Costo \xEE.  ";
  for (const NutrientFormNames& names : nutrientFormNames) heading += std::string("   ") + names.code;
  return heading;
}();
constexpr int kLastFreeRow = 24;  // row 25 is never written, and row 24 ends without a line end

constexpr const char* kQuantityTemplate = "#####,.##";
constexpr const char* kLineCostTemplate = "#######,.##  ";
constexpr const char* kTotalCostTemplate = "######,.##";
constexpr const char* kUnitsTemplate = "#####";

// One fertiliser's line.
void writeCandidateLine(TextConsole& console, const CandidateFertiliser& candidate, const ReportLine& line) {
  console.writeGlyphs(" " + candidate.name + " ", PrintEnding::Stay);
  const NumericValue q = NumericValue::single(line.quantity);
  const NumericValue cost = NumericValue::single(line.lineCost);
  writeWithTemplate(console, kQuantityTemplate, {&q, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kLineCostTemplate, {&cost, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, line.units.byForm, PrintEnding::NewLine);
}

void writeTotalsLine(TextConsole& console, const ReportFigures& figures) {
  const NumericValue cost = NumericValue::single(figures.totalCost);
  console.writeText(std::string(kTotalsLabel) + "   ", PrintEnding::Stay);
  writeWithTemplate(console, kTotalCostTemplate, {&cost, 1}, PrintEnding::Stay);
  console.writeUnfitted("  ");
  writeWithTemplate(console, kUnitsTemplate, figures.supplied.byForm, PrintEnding::NewLine);
}

void writeObjectiveLine(TextConsole& console, const ReportFigures& figures) {
  console.writeText(std::string(kObjectiveLabel) + std::string(15, ' '), PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, figures.targets.byForm, PrintEnding::NewLine);
}

// The candidates that got no line, with their reduced costs.
std::vector<UnusedCandidate> unusedCandidates(const SolveResult& result, const FormulationProblem& problem,
                                              const std::vector<bool>& listed) {
  std::vector<UnusedCandidate> unused;
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (!listed[size_t(c)]) unused.push_back({c, result.certificate.reducedCost[size_t(c)]});
  return unused;
}

// The screen rows a line of text takes, wrapping after column 80.
int rowsTaken(const std::string& line) { return std::max<int>(1, int((line.size() + 79) / 80)); }

// Writes `text` from (row, column) with no line end, every byte its glyph:
// the texts hold candidates' names as stored.  A text that ends in
// column 80 would leave the cursor past the end of its row, where the bell
// of waitKeyThenMainMenu, an item of its own, would fail the fit test and
// start a new row, scrolling the screen from row 24.  So the cursor is put
// back on column 80, where it shows anyway.
void writeInPlace(TextConsole& console, const std::string& text, int row, int column) {
  console.moveCursor(row, column);
  console.writeUnfittedGlyphs(text);
  const int cellsToTheEnd = column - 1 + int(text.size());
  if (!text.empty() && cellsToTheEnd % 80 == 0) console.moveCursor(row + cellsToTheEnd / 80 - 1, 80);
}

// Two rows below the objective line: which pass answered and, when the
// certificate proves the basis cheapest, what its duals and reduced costs
// say.  A line that would not end by row 24 is left out with all after it,
// so the results screen never scrolls, whatever wrapped above.
void writeExplanation(TextConsole& console, const SolveResult& result, const FormulationProblem& problem,
                      const std::vector<bool>& listed) {
  if (result.pass != 1 && result.pass != 2) return;
  std::vector<std::string> lines{passLine(result.pass)};
  if (result.certificate.holds) {
    lines.push_back(marginalCostLine(shownMarginalCosts(result.certificate.duals, result.pass)));
    for (std::string& line : entryLines(problem, unusedCandidates(result, problem, listed))) lines.push_back(line);
  }
  int row = console.cursorRow() + 1;  // the cursor is on the row below the objective line
  for (const std::string& line : lines) {
    if (row + rowsTaken(line) - 1 > kLastFreeRow) return;
    writeInPlace(console, line, row, 1);
    row += rowsTaken(line);
  }
}

}  // namespace

void drawResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  console.setTextWidth(80);
  console.clearScreen();
  console.beep();
  console.moveCursor(1, 35);
  console.writeText("RISULTATI:", PrintEnding::Stay);
  console.moveCursor(3, 1);
  console.writeText(kHeadingLeft, PrintEnding::Stay);
  console.writeText(std::string(10, ' ') + kHeadingRight, PrintEnding::NewLine);
  console.writeText(kRule, PrintEnding::NewLine);

  const ReportFigures figures = reportFigures(result, problem);
  std::vector<bool> listed(size_t(problem.candidateCount) + 1, false);
  for (const ReportLine& line : figures.lines) {
    writeCandidateLine(console, problem.candidates[line.candidate], line);
    listed[size_t(line.candidate)] = true;
  }

  console.writeText(kRule, PrintEnding::NewLine);
  writeTotalsLine(console, figures);
  writeObjectiveLine(console, figures);
  writeExplanation(console, result, problem, listed);
}

void showResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  drawResults(console, result, problem);
  waitKeyThenMainMenu(console);
}

void showSolveFailure(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  const bool infeasible = result.outcome == SolveOutcome::Infeasible;
  console.writeText("", PrintEnding::NewLine);  // row 23 stays empty
  console.moveCursor(std::nullopt, infeasible ? 7 : 8);
  // The line end on row 24 scrolls the screen: the message ends on row 23.
  console.writeText(solveFailureMessage(result.outcome), PrintEnding::NewLine);
  // The reason goes on the row the scroll left empty, with no line end: at
  // most 79 characters from column 2 end in column 80 and nothing scrolls.
  writeInPlace(console, solveFailureReason(problem, result), console.cursorRow(), 2);
  waitKeyThenMainMenu(console);
}

void waitKeyThenMainMenu(TextConsole& console) {
  console.writeText("\x07", PrintEnding::Stay);
  console.waitAnyKey();
}

const char* solveFailureMessage(SolveOutcome outcome) {
  return outcome == SolveOutcome::Infeasible ? "Soluzione Impossibile !!" : "Soluzione non attendibile !!";
}
