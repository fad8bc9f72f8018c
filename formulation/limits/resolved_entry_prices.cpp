#include "formulation/limits/resolved_entry_prices.h"

#include <algorithm>
#include <cmath>

#include "formulation/limits/cheaper_mix_model.h"
#include "formulation/limits/trial_entry_price.h"

namespace {

struct Question {
  const FormulationProblem& problem;
  const CandidatePositions& numbers;
  const MixLimits& limits;
  const LimitedAnswer& answer;
  int j = 0;
  long ownCents = 0;
};

// What `mix` costs with j at `cents`, summed as the program sums a total.
double totalAt(const Question& question, const LimitedAnswer& mix, long cents) {
  double total = 0.0;
  for (int c = 1; c <= question.problem.candidateCount; ++c) {
    const float cost =
        c == question.j ? float(double(cents) / 100.0) : question.problem.candidates[size_t(c)].costPerQuintal;
    total += double(cost) * mix.dose[size_t(c)];
  }
  return total;
}

bool undercuts(const Question& question, const LimitedAnswer& mix, long cents) {
  return usedAndCheaper(mix.dose[size_t(question.j)], totalAt(question, mix, cents), question.answer.total);
}

// The first cent above `low` (where `mix` undercuts C) at which it no
// longer does, in the program's own sums; at most `high`.  Raising j's price
// only raises the mix's total (a float's rounding and the sums keep the
// order), so the cents that undercut come first: the search starts where the
// mix's line crosses C and brackets the change by doubling steps, then
// halves the bracket.  A few sums, whether the crossing is on the cent (the
// usual case) or far from it: a tie share that is large against a tiny
// dose of j puts the change thousands of cents away.
long firstCentNotUndercut(const Question& question, const LimitedAnswer& mix, long low, long high) {
  const double dose = mix.dose[size_t(question.j)];
  const double slope = dose * 100.0;  // per cent
  const double crossing = double(low) + (question.answer.total - totalAt(question, mix, low)) / slope;
  const long start = std::clamp(long(std::ceil(std::min(crossing, double(high)))), low + 1, high);
  // The bracket (under, over]: `under` undercuts (or is `low`), `over` does not (or is `high`).
  long under = low, over = start;
  if (undercuts(question, mix, start)) {
    under = start;
    for (long step = 1; under < high; step *= 2) {
      over = std::min(high, under + step);
      if (!undercuts(question, mix, over)) break;
      under = over;
    }
    if (under == high) return high;
  } else {
    for (long step = 1; over > low + 1; step *= 2) {
      const long probe = std::max(low, over - step);
      if (probe == low || undercuts(question, mix, probe)) {
        under = probe;
        break;
      }
      over = probe;
    }
  }
  while (over - under > 1) {
    const long middle = under + (over - under) / 2;
    (undercuts(question, mix, middle) ? under : over) = middle;
  }
  return over;
}

enum class Step { Found, Never, Unsure };

enum class Trial { Cheaper, NoneCheaper, Unsure };

// Whether a mix with j at `cents` undercuts C, and the cheapest such mix
// when one does.  The library's cheapest mix within the ceiling costing no
// less than C less a tie (the ceiling held only to its tolerance) proves
// that none undercuts C as well as no mix at all does.
Trial cheaperMix(const Question& question, long cents, LimitedAnswer& mix) {
  const double ceiling = cheaperThan(question.answer.total);
  const int pass = question.answer.pass;
  mix = checkedAnswerOf(
      cheaperMixModel(question.problem, question.numbers, question.limits, pass, question.j, cents, ceiling), pass);
  if (mix.outcome == SolveOutcome::Infeasible) return Trial::NoneCheaper;
  if (mix.outcome != SolveOutcome::Optimal) return Trial::Unsure;
  if (undercuts(question, mix, cents)) return Trial::Cheaper;
  // A mix without j below C would contradict the answer's own optimum.
  return mix.total >= ceiling ? Trial::NoneCheaper : Trial::Unsure;
}

Step quickEntryPrice(const Question& question, double& price) {
  LimitedAnswer mix;
  Trial trial = cheaperMix(question, 0, mix);
  if (trial == Trial::NoneCheaper) return Step::Never;
  long low = 0;
  for (int solves = 1; trial == Trial::Cheaper && solves < mostEntryPriceSolves; ++solves) {
    const long cents = firstCentNotUndercut(question, mix, low, question.ownCents);
    // The answer itself does not use j at its own price.
    if (cents == question.ownCents) trial = Trial::NoneCheaper;
    if (cents < question.ownCents) trial = cheaperMix(question, cents, mix);
    if (trial == Trial::NoneCheaper) {
      price = double(cents) / 100.0;
      return Step::Found;
    }
    low = cents;
  }
  return Step::Unsure;
}

LimitedEntryPrice entryPriceOf(const FormulationProblem& problem, const CandidatePositions& numbers,
                               const MixLimits& limits, const LimitedAnswer& answer, int j) {
  const long ownCents = std::lround(double(problem.candidates[size_t(j)].costPerQuintal) * 100.0);
  if (ownCents <= 0) return {j, std::nullopt};
  const Question question{problem, numbers, limits, answer, j, ownCents};
  double price = 0.0;
  switch (quickEntryPrice(question, price)) {
    case Step::Found: return {j, price};
    case Step::Never: return {j, std::nullopt};
    case Step::Unsure: break;
  }
  return {j, std::nullopt, false};
}

}  // namespace

std::vector<LimitedEntryPrice> resolvedEntryPrices(const FormulationProblem& problem, const CandidatePositions& numbers,
                                                   const MixLimits& limits, const LimitedAnswer& answer) {
  std::vector<LimitedEntryPrice> prices;
  if (answer.outcome != SolveOutcome::Optimal || !answer.mixedInteger) return prices;
  const BoundedModel model = boundedModel(problem, numbers, limits, answer.pass);
  bool vouched = true;
  for (int j = 1; j <= model.candidateCount; ++j) {
    if (answer.dose[size_t(j)] > 0.0 || model.bounds[size_t(j)].upper <= 0.0) continue;
    // Once one trial cannot be vouched for, neither are the others sought:
    // on such data (it never happens on a field's) each trial may take the
    // library its whole second.
    prices.push_back(vouched ? entryPriceOf(problem, numbers, limits, answer, j) : LimitedEntryPrice{j, {}, false});
    vouched = prices.back().known;
  }
  return prices;
}
