#include "formulation/limits/trial_entry_price.h"

#include <algorithm>
#include <cmath>

namespace {

// Re-pricing one fertiliser changes no pass and no mix without it, so the
// cheapest mix without it still costs the answer's total: it is worth using
// only when the trial answer uses it and costs less than that.  A tie is a
// price at which a cheapest mix leaves it out.
constexpr double kTieShare = 1e-7;

struct Trial {
  bool answered = false;  // Optimal: the trial answer passed its check
  bool used = false;      // used, and cheaper than every mix without it
  double total = 0.0, dose = 0.0;
};

Trial answerAt(FormulationProblem& repriced, const CandidatePositions& numbers, const MixLimits& limits, double total,
               int j, long cents) {
  repriced.candidates[size_t(j)].costPerQuintal = float(double(cents) / 100.0);
  const LimitedAnswer again = solveWithLimits(repriced, numbers, limits);
  Trial trial;
  trial.answered = again.outcome == SolveOutcome::Optimal;
  trial.dose = again.dose[size_t(j)];
  trial.total = again.total;
  trial.used = trial.answered && usedAndCheaper(trial.dose, trial.total, total);
  return trial;
}

// The cent where the mix with j, at its dose of a used trial, would cost
// the answer's total: below it that mix alone undercuts the answer, so the
// next trial goes there first when it falls inside the open range.
long undercutCent(long cents, const Trial& trial, double total) {
  const double price = double(cents) / 100.0 + (total - trial.total) / trial.dose;
  return long(std::floor(price * 100.0 - 1e-6));
}

}  // namespace

double cheaperThan(double total) { return total - kTieShare * std::max(1.0, std::fabs(total)); }

bool usedAndCheaper(double dose, double trialTotal, double total) {
  return dose > 0.0 && trialTotal < cheaperThan(total);
}

std::optional<double> trialEntryPrice(const FormulationProblem& problem, const CandidatePositions& numbers,
                                      const MixLimits& limits, const LimitedAnswer& answer, int j) {
  FormulationProblem repriced = problem;
  const long price = std::lround(double(problem.candidates[size_t(j)].costPerQuintal) * 100.0);
  if (price <= 0) return std::nullopt;
  Trial trial = answerAt(repriced, numbers, limits, answer.total, j, 0);
  if (!trial.used) return std::nullopt;
  // Used at `low` cents, not used at `high` (the answer's own price).
  long low = 0, high = price;
  for (int solves = 1; high - low > 1; ++solves) {
    if (solves >= mostEntryPriceSolves) return std::nullopt;
    const long jump = trial.used ? undercutCent(low, trial, answer.total) : 0;
    const long cents = jump > low && jump < high ? jump : low + (high - low) / 2;
    trial = answerAt(repriced, numbers, limits, answer.total, j, cents);
    if (!trial.answered) return std::nullopt;
    (trial.used ? low : high) = cents;
  }
  return double(high) / 100.0;
}
