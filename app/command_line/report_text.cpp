#include "app/command_line/report_text.h"

#include <functional>

#include "catalogue/exchange/cp437_text.h"
#include "console/screen/clock.h"
#include "console/screen/terminal.h"
#include "console/screen/text_console.h"
#include "formulation/screens/results_report.h"

namespace {

// A terminal nobody looks at: the report is read back from the console's grid.
struct UnseenTerminal : Terminal {
  void show(const ScreenGrid&) override {}
  void collectKeys(std::deque<KeyCode>&, std::chrono::milliseconds) override {}
  void bell() override {}
};

std::string rowText(const ScreenGrid& grid, int row) {
  std::string cp437;
  for (const ScreenCell& cell : grid[row - 1]) cp437 += static_cast<char>(cell.character);
  cp437.erase(cp437.find_last_not_of(' ') + 1);
  return cp437ToUtf8(cp437);
}

std::string screenText(const std::function<void(TextConsole&)>& draw) {
  UnseenTerminal terminal;
  SystemClock clock;
  TextConsole console(terminal, clock);
  draw(console);
  int lastRow = kScreenRows;
  while (lastRow > 0 && rowText(console.grid(), lastRow).empty()) --lastRow;
  std::string text;
  for (int row = 1; row <= lastRow; ++row) text += rowText(console.grid(), row) + "\n";
  return text;
}

}  // namespace

std::string reportText(const SolveResult& result, const FormulationProblem& problem) {
  return screenText([&](TextConsole& console) { drawResults(console, result, problem); });
}

std::string figuresTableText(const ReportFigures& figures, const FormulationProblem& problem) {
  return screenText([&](TextConsole& console) { drawFiguresAndLines(console, figures, problem, {}); });
}

std::string failureMessageText(SolveOutcome outcome) { return cp437ToUtf8(solveFailureMessage(outcome)); }
