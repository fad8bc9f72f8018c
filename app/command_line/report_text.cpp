/*
 * Joins the rows of the solver's report into one text, converting each from code page 437 to
 * UTF-8.
 */
#include "app/command_line/report_text.h"

#include "catalogue/exchange/cp437_text.h"
#include "formulation/report_rows.h"

std::string reportText(const SolveResult& result, const FormulationProblem& problem) {
  std::string text;
  for (const std::string& line : reportTextLines(answerReport(problem, result))) text += cp437ToUtf8(line) + "\n";
  return text;
}
