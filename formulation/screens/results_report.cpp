#include "formulation/screens/results_report.h"

#include <string>

#include "console/screen/text_console.h"
#include "formulation/failure_reason.h"

namespace {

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

}  // namespace

void drawResults(TextConsole& console, const ReportRows& rows) {
  console.setTextWidth(80);
  console.clearScreen();
  console.beep();
  console.moveCursor(1, titleColumn);
  console.writeText(rows.title, PrintEnding::Stay);
  console.moveCursor(3, 1);
  // Each row in one piece, as the templates write their numbers: a row too
  // long for the screen wraps after column 80.
  for (const std::string& row : rows.table) {
    console.writeUnfittedGlyphs(row);
    console.endItem(PrintEnding::NewLine);
  }
  // The cursor is on the row below the objective line; one row stays empty.
  int row = console.cursorRow() + 1;
  for (const std::string& line : explanationThatFits(rows.explanation, row)) {
    writeInPlace(console, line, row, 1);
    row += rowsTaken(line);
  }
}

void showResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem) {
  drawResults(console, answerReport(problem, result));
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
