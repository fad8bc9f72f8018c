/*
 * Prices each limit by solving the question again with that limit alone changed, then words the
 * result for the screen. relaxedByOne decides between the two kinds of change: a value means one
 * unit looser, nothing means the limit is dropped, and both the solving and the wording follow it.
 * Savings are compared and printed from the totals as shown, so a line agrees with what the user
 * can subtract by hand.
 */
#include "formulation/limits/binding_limits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "formulation/limits/limit_words.h"

namespace {

// Shown totals normally step by 0.01, so half of that tells a real difference from the rounding
// noise of subtracting doubles.
constexpr double kHalfCent = 0.005;

MixLimits changedLimits(const MixLimits& limits, size_t item) {
  const std::optional<MixLimit> relaxed = relaxedByOne(limits.items[item]);
  if (!relaxed) return withoutItem(limits, item);
  MixLimits changed = limits;
  changed.items[item] = *relaxed;
  return changed;
}

// "+1 Ql" and the like: the change, as the line names it.
const char* changeWords(LimitKind kind) {
  switch (kind) {
    case LimitKind::DoseMaximum: return "+1 Ql";
    case LimitKind::DoseMinimum: return "-1 Ql";
    case LimitKind::Overrun: return "+1%";
    // Of the limits relaxed by a unit only a form cap gets here; for dropped limits these words
    // are not asked for.
    default: return "+1";
  }
}

// A total as the results screen writes it, read back as a number.  A total
// too large for its field is written after a "%" (in powers of ten past a
// point, or "inf"): that too is read as written.
double shownAmount(double total) {
  std::string text = moneyText(total);
  // strtod would stop at a thousands comma: "1,234.50" has to become "1234.50" or it would read as
  // 1.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '%' || c == ' '; }),
             text.end());
  char* end = nullptr;
  const double shown = std::strtod(text.c_str(), &end);
  // When nothing could be parsed the unrounded total stands in.
  return end == text.c_str() ? total : shown;
}

}  // namespace

std::optional<MixLimit> relaxedByOne(const MixLimit& limit) {
  MixLimit relaxed = limit;
  switch (limit.kind) {
    case LimitKind::DoseMaximum:
    case LimitKind::FormCap:
    case LimitKind::Overrun: relaxed.value += 1.0; return relaxed;
    // Held at 0: a minimum of 0.5 relaxes to 0, not to -0.5.
    case LimitKind::DoseMinimum: relaxed.value = std::max(0.0, limit.value - 1.0); return relaxed;
    default: return std::nullopt;
  }
}

std::vector<BindingLimit> bindingLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                                        const MixLimits& limits, const LimitedAnswer& answer) {
  // One set of passes serves all the solves of this call and ends with it.
  LoadedPasses loaded;
  return bindingLimits(problem, numbers, limits, answer, loaded);
}

std::vector<BindingLimit> bindingLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                                        const MixLimits& limits, const LimitedAnswer& answer, LoadedPasses& loaded) {
  std::vector<BindingLimit> binding;
  for (size_t item = 0; item < limits.items.size(); ++item) {
    // Starts from the original limits each time, so the changes do not add up from one item to the
    // next.
    const LimitedAnswer changed = solveWithLimits(problem, numbers, changedLimits(limits, item), loaded);
    BindingLimit figure;
    figure.item = item;
    // Without an optimal answer the saving stays empty, yet the limit is still listed, and its
    // line ends in "n.d.".
    if (changed.outcome == SolveOutcome::Optimal) {
      figure.saving = answer.total - changed.total;
      figure.total = answer.total;
      figure.changedTotal = changed.total;
      figure.relaxedPass = changed.pass;
      figure.passChanges = changed.pass != answer.pass;
      // Totals of 100.004 and 99.996 both show as 100.00 and give no line; 100.006 and 100.004
      // show a cent apart and give one.
      const double shownSaving = shownAmount(answer.total) - shownAmount(changed.total);
      if (std::fabs(shownSaving) < kHalfCent && !figure.passChanges) continue;
    }
    binding.push_back(figure);
  }
  return binding;
}

// The limits must be the ones the binding was found with, since it holds only an index into them.
std::string bindingLimitLine(const BindingLimit& binding, const MixLimits& limits, const FormulationProblem& problem,
                             const CandidatePositions& numbers) {
  const MixLimit& limit = limits.items[binding.item];
  std::string words = limitWords(limit, problem, numbers);
  const bool dropped = !relaxedByOne(limit);
  std::string line = " Limite: ";
  if (dropped) {
    // The cast matters: tolower is undefined for a negative char, which accented letters can be.
    words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    line += "Senza '" + words + "': ";
  } else {
    line += words + ": " + changeWords(limit.kind) + " ";
  }
  if (!binding.saving) return line + "n.d.";
  const double saving = shownAmount(binding.total) - shownAmount(binding.changedTotal);
  // A saving of 0 comes here too, as when only the pass changes.
  if (saving >= 0.0) {
    line += std::string(dropped ? "risparmio " : "risparmia ") + moneyText(saving) + " \xEE/Ha";
  } else {
    line += "costa " + moneyText(-saving) + " \xEE/Ha in pi\x97";
  }
  if (binding.passChanges) line += " (cambia il passo)";
  return line;
}
