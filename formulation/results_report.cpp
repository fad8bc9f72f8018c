#include "formulation/results_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console/numbers/display_template.h"
#include "console/numbers/number_text.h"
#include "console/numbers/single_precision.h"
#include "console/screen/text_console.h"
#include "formulation/failure_reason.h"
#include "formulation/results_explanation.h"

namespace {

// Code page 437: 0x85 is "à", 0xEE is "ε".
constexpr const char* kHeadingLeft = "     Zolmira";
constexpr const char* kHeadingRight = "Ql. x Ha.   Costo \xEE.     NP   NM   NL   PM   PL   KC   KS";
constexpr const char* kTotalsLabel = " Unit\x85 totali apportate/Ha. :";
constexpr const char* kObjectiveLabel = " Unit\x85        Obiettivo/Ha. :";
const std::string kRule(79, '-');
constexpr int kLastFreeRow = 24;  // row 25 is never written, and row 24 ends without a line end

constexpr const char* kQuantityTemplate = "#####,.##";
constexpr const char* kLineCostTemplate = "#######,.##  ";
constexpr const char* kTotalCostTemplate = "######,.##";
constexpr const char* kUnitsTemplate = "#####";

using Units = PerNutrientForm<NumericValue>;

// A whole number of units as the report shows it.  Within 16 bits it is the
// value rounded half to even; beyond, the same rounding is kept at its true
// size, still typed as a whole number, so the units template shows it whole
// behind its "%" instead of a wrapped or clipped figure.
NumericValue unitsValue(double units) {
  if (std::optional<int16_t> whole = roundToInt16(units)) return NumericValue::integer(*whole);
  return {NumericType::Integer, std::nearbyint(units)};
}

// The first row whose basic variable is candidate c at a quantity worth a
// line.  A row holding c below the shown minimum does not end the search: a
// later row that holds c above it still gives the line.
std::optional<int> shownRowOf(const SolveResult& result, int c) {
  for (int r = 1; r <= nutrientFormCount; ++r) {
    if (result.basis(r) == c && result.rhs(r) > simplex::minimumShownQuantity) return r;
  }
  return std::nullopt;
}

// One candidate's line; adds its units to `supplied`.
void writeCandidateLine(TextConsole& console, const CandidateFertiliser& candidate, float quantity,
                        PerNutrientForm<double>& supplied) {
  const float lineCost = storeSingle(double(quantity) * double(candidate.costPerQuintal));
  Units units;
  for (NutrientForm form : nutrientForms) {
    units[form] = unitsValue(double(candidate.content[form]) * double(quantity));
    supplied[form] += units[form].value;
  }
  console.writeText(" " + candidate.name + " ", PrintEnding::Stay);
  const NumericValue q = NumericValue::single(quantity);
  const NumericValue cost = NumericValue::single(lineCost);
  writeWithTemplate(console, kQuantityTemplate, {&q, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kLineCostTemplate, {&cost, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, units.byForm, PrintEnding::NewLine);
}

void writeTotalsLine(TextConsole& console, float costRowRhs, const PerNutrientForm<double>& supplied) {
  float totalCost = storeSingle(-double(costRowRhs));
  if (totalCost == 0.0f) totalCost = 0.0f;  // nothing used: 0.00, never a negative zero
  const NumericValue cost = NumericValue::single(totalCost);
  Units units;
  for (NutrientForm form : nutrientForms) units[form] = unitsValue(supplied[form]);
  console.writeText(std::string(kTotalsLabel) + "   ", PrintEnding::Stay);
  writeWithTemplate(console, kTotalCostTemplate, {&cost, 1}, PrintEnding::Stay);
  console.writeUnfitted("  ");
  writeWithTemplate(console, kUnitsTemplate, units.byForm, PrintEnding::NewLine);
}

void writeObjectiveLine(TextConsole& console, const FormulationProblem& problem) {
  Units targets;
  for (NutrientForm form : nutrientForms)
    targets[form] = NumericValue::real(textToNumber(problem.targetText[form]).value_or(0.0));
  console.writeText(std::string(kObjectiveLabel) + std::string(15, ' '), PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, targets.byForm, PrintEnding::NewLine);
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

// Writes `text` from (row, column) with no line end.  A text that ends in
// column 80 would leave the cursor past the end of its row, where the bell
// of waitKeyThenMainMenu, an item of its own, would fail the fit test and
// start a new row, scrolling the screen from row 24.  So the cursor is put
// back on column 80, where it shows anyway.
void writeInPlace(TextConsole& console, const std::string& text, int row, int column) {
  console.moveCursor(row, column);
  console.writeUnfitted(text);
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

void showResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  console.setTextWidth(80);
  console.clearScreen();
  console.beep();
  console.moveCursor(1, 35);
  console.writeText("RISULTATI:", PrintEnding::Stay);
  console.moveCursor(3, 1);
  console.writeText(kHeadingLeft, PrintEnding::Stay);
  console.writeText(std::string(10, ' ') + kHeadingRight, PrintEnding::NewLine);
  console.writeText(kRule, PrintEnding::NewLine);

  PerNutrientForm<double> supplied{};
  std::vector<bool> listed(size_t(problem.candidateCount) + 1, false);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (std::optional<int> r = shownRowOf(result, c)) {
      writeCandidateLine(console, problem.candidates[c], result.rhs(*r), supplied);
      listed[size_t(c)] = true;
    }
  }

  console.writeText(kRule, PrintEnding::NewLine);
  writeTotalsLine(console, result.costRowRhs(), supplied);
  writeObjectiveLine(console, problem);
  writeExplanation(console, result, problem, listed);
  waitKeyThenMainMenu(console);
}

void showSolveFailure(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  const bool infeasible = result.outcome == SolveOutcome::Infeasible;
  console.writeText("", PrintEnding::NewLine);  // row 23 stays empty
  console.moveCursor(std::nullopt, infeasible ? 7 : 8);
  // The line end on row 24 scrolls the screen: the message ends on row 23.
  console.writeText(infeasible ? "Soluzione Impossibile !!" : "Soluzione non attendibile !!", PrintEnding::NewLine);
  // The reason goes on the row the scroll left empty, with no line end: at
  // most 79 characters from column 2 end in column 80 and nothing scrolls.
  writeInPlace(console, solveFailureReason(problem, result), console.cursorRow(), 2);
  waitKeyThenMainMenu(console);
}

void waitKeyThenMainMenu(TextConsole& console) {
  console.writeText("\x07", PrintEnding::Stay);
  console.waitAnyKey();
}
