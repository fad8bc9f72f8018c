#include "formulation/results_report.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "console/numbers/display_template.h"
#include "console/numbers/number_text.h"
#include "console/numbers/single_precision.h"
#include "console/screen/text_console.h"

namespace {

// Code page 437: 0x85 is "à", 0xEE is "ε".
constexpr const char* kHeadingLeft = "     Zolmira";
constexpr const char* kHeadingRight = "Ql. x Ha.   Costo \xEE.     NP   NM   NL   PM   PL   KC   KS";
constexpr const char* kTotalsLabel = " Unit\x85 totali apportate/Ha. :";
constexpr const char* kObjectiveLabel = " Unit\x85        Obiettivo/Ha. :";
const std::string kRule(79, '-');

constexpr const char* kQuantityTemplate = "#####,.##";
constexpr const char* kLineCostTemplate = "#######,.##  ";
constexpr const char* kTotalCostTemplate = "######,.##";
constexpr const char* kUnitsTemplate = "#####";

using Units = std::array<NumericValue, nutrientRowCount>;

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
  for (int r = 1; r <= nutrientRowCount; ++r) {
    if (result.basis(r) == c && result.rhs(r) > simplex::minimumShownQuantity) return r;
  }
  return std::nullopt;
}

// One candidate's line; adds its units to `supplied`.
void writeCandidateLine(TextConsole& console, const CandidateFertiliser& candidate, float quantity,
                        std::array<double, nutrientRowCount>& supplied) {
  const float lineCost = storeSingle(double(quantity) * double(candidate.costPerQuintal));
  Units units;
  for (int k = 1; k <= nutrientRowCount; ++k) {
    units[k - 1] = unitsValue(double(candidate.content[k]) * double(quantity));
    supplied[k - 1] += units[k - 1].value;
  }
  console.writeGlyphs(" " + candidate.name + " ", PrintEnding::Stay);
  const NumericValue q = NumericValue::single(quantity);
  const NumericValue cost = NumericValue::single(lineCost);
  writeWithTemplate(console, kQuantityTemplate, {&q, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kLineCostTemplate, {&cost, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, units, PrintEnding::NewLine);
}

void writeTotalsLine(TextConsole& console, float costRowRhs, const std::array<double, nutrientRowCount>& supplied) {
  float totalCost = storeSingle(-double(costRowRhs));
  if (totalCost == 0.0f) totalCost = 0.0f;  // nothing used: 0.00, never a negative zero
  const NumericValue cost = NumericValue::single(totalCost);
  Units units;
  for (int k = 0; k < nutrientRowCount; ++k) units[k] = unitsValue(supplied[k]);
  console.writeText(std::string(kTotalsLabel) + "   ", PrintEnding::Stay);
  writeWithTemplate(console, kTotalCostTemplate, {&cost, 1}, PrintEnding::Stay);
  console.writeUnfitted("  ");
  writeWithTemplate(console, kUnitsTemplate, units, PrintEnding::NewLine);
}

void writeObjectiveLine(TextConsole& console, const FormulationProblem& problem) {
  Units targets;
  for (int k = 1; k <= nutrientRowCount; ++k)
    targets[k - 1] = NumericValue::real(textToNumber(problem.targetText[k]).value_or(0.0));
  console.writeText(std::string(kObjectiveLabel) + std::string(15, ' '), PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, targets, PrintEnding::NewLine);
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

  std::array<double, nutrientRowCount> supplied{};
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (std::optional<int> r = shownRowOf(result, c))
      writeCandidateLine(console, problem.candidates[c], result.rhs(*r), supplied);
  }

  console.writeText(kRule, PrintEnding::NewLine);
  writeTotalsLine(console, result.costRowRhs(), supplied);
  writeObjectiveLine(console, problem);
  waitKeyThenMainMenu(console);
}

void showSolveFailure(TextConsole& console, SolveOutcome outcome) {
  const bool infeasible = outcome == SolveOutcome::Infeasible;
  console.writeText("", PrintEnding::NewLine);  // row 23 stays empty
  console.moveCursor(std::nullopt, infeasible ? 7 : 8);
  // The line end on row 24 scrolls the screen: the message ends on row 23.
  console.writeText(infeasible ? "Soluzione Impossibile !!" : "Soluzione non attendibile !!", PrintEnding::NewLine);
  waitKeyThenMainMenu(console);
}

void waitKeyThenMainMenu(TextConsole& console) {
  console.writeText("\x07", PrintEnding::Stay);
  if (console.waitKey() == 0) console.waitKey();  // the scan code of an extended key
}
