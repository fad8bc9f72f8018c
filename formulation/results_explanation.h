// The lines below the objective line of the results screen that say why the
// answer is what it is: which pass answered, what one more unit of each
// nutrient form costs, and how cheap an unused candidate would have to be
// before every cheapest mix took it.  Each line is built here as text from
// the answer's explanation; the results report writes them.
#pragma once

#include <string>
#include <vector>

#include "formulation/answer_explanation.h"
#include "formulation/formulation_problem.h"

// "Obiettivi rispettati esattamente." after pass 1, "Obiettivi esatti
// impossibili: rispettati come minimi." after pass 2, behind the blank of
// column 1.
std::string passLine(int pass);

// One marginal cost in its five columns, right-aligned and at most four
// characters wide so that a blank always parts two values: two decimals when
// they fit in four characters, else one, else none, else "****"; a value
// that rounds to 0 is "0.00"; halves round away from 0; "n.d." when there is
// no value.
std::string marginalCostText(const std::optional<double>& value);

// " Costo di un'unità in più   :", blanks to column 44, then the seven
// marginal costs in five columns each (45-79).
std::string marginalCostLine(const PerNutrientForm<MarginalCost>& costs);

// " Con un'unità in più cambia il passo: " and the codes of the forms whose
// raised target the other pass answered, joined by ", "; "" when none.
std::string passChangeLine(const AnswerExplanation& explanation);

constexpr int maxEntryLines = 4;

// One unused candidate's line: its name, its price and the price it must
// fall below (rounded down to cents), "porta <form> non richiesto" or
// "non conviene a nessun prezzo".
std::string entryLine(const CandidateFertiliser& candidate, const EntryPrice& entry);

// The entry price as told: rounded down to cents, so that "conviene sotto"
// holds as written; a price within round-off of the candidate's own is that.
double entryPriceShown(const CandidateFertiliser& candidate, const EntryPrice& entry);

// The pass line and, for a certified answer, the marginal costs, the pass
// change line when there is one, " Per entrare nella miscela:" and at most
// four entry lines (none of them when no candidate is unused).
std::vector<std::string> explanationLines(const FormulationProblem& problem, const AnswerExplanation& explanation);
