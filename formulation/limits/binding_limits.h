// What each limit costs the answer, found as the program answers: the same
// question re-solved (both passes) with that one limit relaxed by a unit (a
// dose, a cap, the over-run allowance) or dropped (an exclusion, a least
// dose when used, a most number), so each figure is checkable by asking
// again with the limit changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formulation/limits/limited_solver.h"

struct BindingLimit {
  size_t item = 0;  // index into the limits' items
  // total(now) - total(relaxed): above 0 the change saves money, below 0
  // it costs more; nothing when the changed question has no answer.
  std::optional<double> saving;
  double total = 0.0;         // total(now)
  double changedTotal = 0.0;  // total(relaxed), when there is one
  int relaxedPass = 0;        // the pass that answered the changed question; 0 for none
  bool passChanges = false;
};

// The limit as relaxed for its figure: a dose maximum, a cap or the
// allowance one unit higher, a dose minimum one Ql lower (not below 0).
// Nothing for a limit whose figure is for dropping it.
std::optional<MixLimit> relaxedByOne(const MixLimit& limit);

// The limits whose change moves the answer: the two totals differ as the
// screen writes them, the pass changes, or the changed question has no
// answer; in the order given.  `answer` is Optimal for these limits.
std::vector<BindingLimit> bindingLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                                        const MixLimits& limits, const LimitedAnswer& answer);
// The same, each changed question solved by `loaded` (see solveWithLimits).
std::vector<BindingLimit> bindingLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                                        const MixLimits& limits, const LimitedAnswer& answer, LoadedPasses& loaded);

// The line's figure is the difference of the two totals as the results
// screen writes them (to the cent), so that it is exactly what the user
// reads off the two answers.
// " Limite: Dose max Cloruro potassico 60 2.00 Ql: +1 Ql risparmia 3.15 \xEE/Ha" or
// " Limite: Senza 'al pi\x97 3 concimi': risparmio 292.11 \xEE/Ha", "costa X \xEE/Ha in pi\x97"
// when the change makes it dearer, " (cambia il passo)" at the end when the
// other pass answers it, "n.d." when nothing does.
std::string bindingLimitLine(const BindingLimit& binding, const MixLimits& limits, const FormulationProblem& problem,
                             const CandidatePositions& numbers);
