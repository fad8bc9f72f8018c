// What a least-cost calculation found, on the screen: the results table for
// an optimal answer, or one message under the targets for a failure.  Both
// sound the bell, wait for a key and return to the caller, the main loop,
// which then draws the main screen anew.
#pragma once

#include "formulation/failure_reason.h"
#include "formulation/formulation_problem.h"
#include "formulation/report_rows.h"
#include "formulation/simplex_solver.h"

class TextConsole;

// Clears the screen and lists every candidate basic above 0.01 quintal per
// hectare with its quantity, cost and units, then the totals and the targets;
// two rows below those, which pass answered and, for a certified answer, the
// marginal cost of each form and the price each unused candidate must fall
// below (at most four), in rows that never make the screen scroll; then
// waits as waitKeyThenMainMenu.
void showResults(TextConsole& console, const SolveResult& result, const FormulationProblem& problem);

// The results screen of showResults, drawn without waiting for a key.
void drawResults(TextConsole& console, const ReportRows& rows);

// Infeasible or Unreliable: with the cursor at the start of row 23 (below
// "Confermi ? "), writes the message on row 24 and scrolls it up to row 23,
// then writes its reason on row 24 from column 2, without a line end.
void showSolveFailure(TextConsole& console, const SolveResult& result, const FormulationProblem& problem);

// Sounds the bell and waits for one key, an extended key taken whole.
void waitKeyThenMainMenu(TextConsole& console);
