#include "formulation/results_report.h"

#include <array>
#include <string>

#include "console/numbers/display_template.h"
#include "console/screen/text_console.h"
#include "formulation/report_figures.h"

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

// One fertiliser's line.
void writeCandidateLine(TextConsole& console, const CandidateFertiliser& candidate, const ReportLine& line) {
  console.writeText(" " + candidate.name + " ", PrintEnding::Stay);
  const NumericValue q = NumericValue::single(line.quantity);
  const NumericValue cost = NumericValue::single(line.lineCost);
  writeWithTemplate(console, kQuantityTemplate, {&q, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kLineCostTemplate, {&cost, 1}, PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, line.units, PrintEnding::NewLine);
}

void writeTotalsLine(TextConsole& console, const ReportFigures& figures) {
  const NumericValue cost = NumericValue::single(figures.totalCost);
  console.writeText(std::string(kTotalsLabel) + "   ", PrintEnding::Stay);
  writeWithTemplate(console, kTotalCostTemplate, {&cost, 1}, PrintEnding::Stay);
  console.writeUnfitted("  ");
  writeWithTemplate(console, kUnitsTemplate, figures.supplied, PrintEnding::NewLine);
}

void writeObjectiveLine(TextConsole& console, const ReportFigures& figures) {
  console.writeText(std::string(kObjectiveLabel) + std::string(15, ' '), PrintEnding::Stay);
  writeWithTemplate(console, kUnitsTemplate, figures.targets, PrintEnding::NewLine);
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
  for (const ReportLine& line : figures.lines) writeCandidateLine(console, problem.candidates[line.candidate], line);

  console.writeText(kRule, PrintEnding::NewLine);
  writeTotalsLine(console, figures);
  writeObjectiveLine(console, figures);
}

void showResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  drawResults(console, result, problem);
  waitKeyThenMainMenu(console);
}

void showSolveFailure(TextConsole& console, SolveOutcome outcome) {
  const bool infeasible = outcome == SolveOutcome::Infeasible;
  console.writeText("", PrintEnding::NewLine);  // row 23 stays empty
  console.moveCursor(std::nullopt, infeasible ? 7 : 8);
  // The line end on row 24 scrolls the screen: the message ends on row 23.
  console.writeText(solveFailureMessage(outcome), PrintEnding::NewLine);
  waitKeyThenMainMenu(console);
}

void waitKeyThenMainMenu(TextConsole& console) {
  console.writeText("\x07", PrintEnding::Stay);
  if (console.waitKey() == 0) console.waitKey();  // the scan code of an extended key
}

const char* solveFailureMessage(SolveOutcome outcome) {
  return outcome == SolveOutcome::Infeasible ? "Soluzione Impossibile !!" : "Soluzione non attendibile !!";
}
