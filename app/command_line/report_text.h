// The results report as text: drawn by the screen's own report procedure
// onto a console that shows nothing, then read back row by row.
#pragma once

#include <string>

#include "formulation/formulation_problem.h"
#include "formulation/report_figures.h"
#include "formulation/simplex_solver.h"

// Rows 1 to the last one written, UTF-8, without colours, each without its
// trailing blanks and ended by a line feed.
std::string reportText(const SolveResult& result, const FormulationProblem& problem);

// The same for figures found another way (an answer within limits): the
// rows down to the objective line.
std::string figuresTableText(const ReportFigures& figures, const FormulationProblem& problem);

// The results' failure message, in UTF-8.
std::string failureMessageText(SolveOutcome outcome);
