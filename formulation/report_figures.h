// The figures of the results report, computed once for every way of showing
// them: the screen, and the command line's text, CSV and JSON.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "console/numbers/numeric_value.h"
#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

using ReportUnits = PerNutrientForm<NumericValue>;

// One fertiliser used: a candidate basic above 0.01 quintal per hectare.
struct ReportLine {
  int candidate;      // 1..N
  float quantity;     // quintals per hectare, T(r, RC)
  float lineCost;     // quantity x cost per quintal, rounded to single
  ReportUnits units;  // content x quantity, rounded half to even
};

struct ReportFigures {
  std::vector<ReportLine> lines;  // in candidate order
  float totalCost = 0.0f;         // -T(9, RC); never a negative zero
  ReportUnits supplied{};         // the lines' units added up
  ReportUnits targets{};          // the values of the target texts
};

// What the report of an Optimal result shows.
ReportFigures reportFigures(const SolveResult& result, const FormulationProblem& problem);
