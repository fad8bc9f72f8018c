// The results report as rows of text, built once from its figures and its
// explanation: the screen writes them, the command line prints them.
#pragma once

#include <string>
#include <vector>

#include "formulation/answer_explanation.h"
#include "formulation/formulation_problem.h"
#include "formulation/report_figures.h"
#include "formulation/simplex_solver.h"

struct ReportRows {
  std::string title;                     // "RISULTATI:", shown from column 35 of row 1
  std::vector<std::string> table;        // from row 3: heading, rule, one line per fertiliser, rule, totals, objective
  std::vector<std::string> explanation;  // from the row after the next: the lines of the explanation
};

constexpr int titleColumn = 35;
constexpr int lastReportRow = 24;  // row 25 is never written, and row 24 ends without a line end

// Each row as code-page-437 text; a row longer than 80 characters wraps on
// the screen.
ReportRows reportRows(const FormulationProblem& problem, const ReportFigures& figures,
                      const AnswerExplanation& explanation);

// The report of an Optimal result: its figures and its explanation.
ReportRows answerReport(const FormulationProblem& problem, const SolveResult& result);

// The screen rows a line of text takes, wrapping after column 80.
int rowsTaken(const std::string& line);

// The explanation lines that end by row 24 when the first is written on
// `firstRow`: a line that would not is left out with all after it, so the
// results screen never scrolls, whatever wrapped above.
std::vector<std::string> explanationThatFits(const std::vector<std::string>& lines, int firstRow);

// The whole report as lines of text (UTF-8 is the caller's business): the
// title from its column, an empty row, the table, an empty row and the
// explanation lines that fit, each without trailing blanks.
std::vector<std::string> reportTextLines(const ReportRows& rows);
