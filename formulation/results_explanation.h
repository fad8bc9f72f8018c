// The lines below the objective line of the results screen that say why the
// answer is what it is: which pass answered, what one more unit of each
// nutrient form would cost, and how cheap an unused candidate would have to
// be before the cheapest mix took it.  Each line is built here as text;
// the results report writes them.  Every number comes from the answer's
// optimality certificate, so nothing uncertified is ever shown.
#pragma once

#include <string>
#include <vector>

#include "formulation/formulation_problem.h"

// "Obiettivi rispettati esattamente." after pass 1, "Obiettivi esatti
// impossibili: rispettati come minimi." after pass 2, behind the blank of
// column 1.
std::string passLine(int pass);

// The dual value of each nutrient form, as it is shown: what the total cost
// gains when that target grows by one unit.
using MarginalCosts = PerNutrientForm<double>;

// The duals as they are shown.  A dual within round-off of 0 (1e-9 of the
// largest) is 0.  After pass 2 a dual below 0 can only be the method's own
// tolerance, since one more unit of a minimum never saves money, and is 0
// too.  So no "-0.00" ever appears for a target that costs nothing more.
MarginalCosts shownMarginalCosts(const MarginalCosts& duals, int pass);

// " Costo di un'unità in più   :", blanks to column 44, then the seven
// marginal costs right-aligned in five columns each (45-79): two decimals
// when they fit, else one, else none, else the template's overflow form.
std::string marginalCostLine(const MarginalCosts& marginalCosts);

// The text of one marginal cost in its five columns.
std::string marginalCostText(double value);

// One candidate the cheapest mix does not use, and what the certificate says
// of it: the cost the mix would gain per quintal of it (its reduced cost).
struct UnusedCandidate {
  int number = 0;  // 1..N, the catalogue order
  double reducedCost = 0.0;
};

constexpr int maxEntryLines = 4;

// " Per entrare nella miscela:" and at most four lines for the unused
// candidates, the smallest share of its price to go first (reduced cost /
// cost per quintal, ties by number); nothing at all when there is none.
std::vector<std::string> entryLines(const FormulationProblem& problem, std::vector<UnusedCandidate> unused);

// One unused candidate's line: its name, its cost and the price it must fall
// below, or "non conviene a nessun prezzo" when that price is 0 or less.
std::string entryLine(const CandidateFertiliser& candidate, double reducedCost);
