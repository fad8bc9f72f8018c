// The results report as text: drawn by the screen's own report procedure
// onto a console that shows nothing, then read back row by row.
#pragma once

#include <functional>
#include <string>

#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

// Rows 1 to the last one written, UTF-8, without colours, each without its
// trailing blanks and ended by a line feed.
std::string reportText(const SolveResult& result, const FormulationProblem& problem);

class TextConsole;

// The same for any drawing of a screen.
std::string screenText(const std::function<void(TextConsole&)>& draw);
