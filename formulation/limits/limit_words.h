// A limit in the words the results and the failure line use: "Dose max
// Urea 46 1.00 Ql", "N Pronto max 55", "Al più 3 concimi".  Code page 437,
// as the screen writes it; names without their trailing blanks.
#pragma once

#include <string>

#include "formulation/formulation_problem.h"
#include "formulation/limits/bounded_model.h"
#include "formulation/limits/mix_limits.h"

std::string limitWords(const MixLimit& limit, const FormulationProblem& problem, const CandidatePositions& numbers);

// A sum of money as the results screen writes it: two decimals, thousands
// grouped by ",".
std::string moneyText(double value);
