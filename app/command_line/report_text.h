// The results report as text: the rows the results screen writes.
#pragma once

#include <string>

#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

// Rows 1 to the last one written, UTF-8, each without its trailing blanks
// and ended by a line feed; a row too long for the screen stays one line.
std::string reportText(const SolveResult& result, const FormulationProblem& problem);
