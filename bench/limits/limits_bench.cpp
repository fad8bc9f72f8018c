// Time per answer within limits.  A linear programme: realistic
// 30-fertiliser catalogues with three limits (a dose maximum, an exclusion
// and a cap, on the cheapest answer's own fertilisers and forms, so that
// they bind).  A mixed-integer one: a 100-fertiliser catalogue, at most 3
// fertilisers and a least dose when used on all of them.  Each measured as
// GLPK's solve of the model alone, the checked answer in both passes, and
// the whole report (the answer, one more unit of each form, each binding
// limit re-solved, the entry prices); for the linear one also the answer
// with each part of the report alone.  The mixed-integer entry prices also
// alone, beside the trial-by-trial search that answers the whole question
// at every cent.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulation/limits/limited_report.h"
#include "formulation/limits/model_answer.h"
#include "formulation/limits/resolved_entry_prices.h"
#include "formulation/limits/trial_entry_price.h"
#include "tests/formulation/random_problems.h"

namespace {

struct LimitedCase {
  FormulationProblem problem;
  MixLimits limits;
};

CandidatePositions identity() {
  CandidatePositions numbers{};
  for (int c = 0; c <= maxCandidateCount; ++c) numbers[size_t(c)] = c;
  return numbers;
}

const std::vector<LimitedCase>& linearCases() {
  static const std::vector<LimitedCase> all = [] {
    std::vector<LimitedCase> made;
    for (uint32_t seed = 1; made.size() < 200; ++seed) {
      LimitedCase one{random_problems::gradeCatalogue(seed, 30), {}};
      const LimitedAnswer free = solveWithLimits(one.problem, identity(), {});
      if (free.outcome != SolveOutcome::Optimal) continue;
      std::vector<int> used;
      for (int c = 1; c <= 30; ++c)
        if (free.dose[size_t(c)] > 0.5) used.push_back(c);
      if (used.size() < 2) continue;
      one.limits.items = {
          {LimitKind::DoseMaximum, used[0], NutrientForm::nQuick, free.dose[size_t(used[0])] / 2},
          {LimitKind::Exclusion, used[1], NutrientForm::nQuick, 0.0},
          {LimitKind::FormCap, 0, NutrientForm::pMedium, one.problem.target[NutrientForm::pMedium] * 1.2}};
      made.push_back(one);
    }
    return made;
  }();
  return all;
}

const std::vector<LimitedCase>& mixedCases() {
  static const std::vector<LimitedCase> all = [] {
    std::vector<LimitedCase> made;
    for (uint32_t seed = 1; made.size() < 20; ++seed) {
      LimitedCase one{random_problems::gradeCatalogue(seed + 1000, 100), {}};
      one.limits.items = {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3.0},
                          {LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 0.5}};
      made.push_back(one);
    }
    return made;
  }();
  return all;
}

void glpkModelSolve(benchmark::State& state, const std::vector<LimitedCase>& cases) {
  std::vector<BoundedModel> models;
  models.reserve(cases.size());
  for (const LimitedCase& one : cases) models.push_back(boundedModel(one.problem, identity(), one.limits, 2));
  size_t next = 0;
  for (auto _ : state) {
    ModelAnswer answer = solveBoundedModel(models[next]);
    benchmark::DoNotOptimize(answer);
    next = next + 1 == models.size() ? 0 : next + 1;
  }
}

void checkedAnswer(benchmark::State& state, const std::vector<LimitedCase>& cases) {
  size_t next = 0;
  const CandidatePositions numbers = identity();
  for (auto _ : state) {
    LimitedAnswer answer = solveWithLimits(cases[next].problem, numbers, cases[next].limits);
    benchmark::DoNotOptimize(answer);
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
}

void wholeReport(benchmark::State& state, const std::vector<LimitedCase>& cases) {
  size_t next = 0;
  const CandidatePositions numbers = identity();
  for (auto _ : state) {
    LimitedReport report = limitedReport(cases[next].problem, numbers, cases[next].limits);
    benchmark::DoNotOptimize(report);
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
}

// The answer and one part of the report after it, that part from the
// models the answer's solves loaded (less linearCheckedAnswer: the part).
template <typename Part>
void answerAndPart(benchmark::State& state, Part part) {
  const std::vector<LimitedCase>& cases = linearCases();
  const CandidatePositions numbers = identity();
  size_t next = 0;
  for (auto _ : state) {
    const LimitedCase& one = cases[next];
    LoadedPasses loaded;
    const LimitedAnswer answer = solveWithLimits(one.problem, numbers, one.limits, loaded);
    auto figures = part(one, numbers, answer, loaded);
    benchmark::DoNotOptimize(figures);
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
}

// The entry prices of each case's answer: by the quick search, or trial by
// trial for the same candidates (unused, and allowed a dose).
void entryPrices(benchmark::State& state, bool trialByTrial) {
  const std::vector<LimitedCase>& cases = mixedCases();
  const CandidatePositions numbers = identity();
  std::vector<LimitedAnswer> answers;
  answers.reserve(cases.size());
  for (const LimitedCase& one : cases) answers.push_back(solveWithLimits(one.problem, numbers, one.limits));
  size_t next = 0;
  for (auto _ : state) {
    const LimitedCase& one = cases[next];
    const LimitedAnswer& answer = answers[next];
    if (trialByTrial) {
      const BoundedModel model = boundedModel(one.problem, numbers, one.limits, answer.pass);
      for (int j = 1; j <= model.candidateCount; ++j) {
        if (answer.dose[size_t(j)] > 0.0 || model.bounds[size_t(j)].upper <= 0.0) continue;
        benchmark::DoNotOptimize(trialEntryPrice(one.problem, numbers, one.limits, answer, j));
      }
    } else {
      benchmark::DoNotOptimize(resolvedEntryPrices(one.problem, numbers, one.limits, answer));
    }
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
}

void linearOneMoreUnit(benchmark::State& state) {
  answerAndPart(
      state, [](const LimitedCase& one, const CandidatePositions& numbers, const LimitedAnswer& answer,
                LoadedPasses& loaded) { return oneMoreUnitCosts(one.problem, numbers, one.limits, answer, loaded); });
}
void linearBindingLimits(benchmark::State& state) {
  answerAndPart(state,
                [](const LimitedCase& one, const CandidatePositions& numbers, const LimitedAnswer& answer,
                   LoadedPasses& loaded) { return bindingLimits(one.problem, numbers, one.limits, answer, loaded); });
}
void linearEntryPrices(benchmark::State& state) {
  answerAndPart(state, [](const LimitedCase& one, const CandidatePositions& numbers, const LimitedAnswer& answer,
                          LoadedPasses&) { return limitedEntryPrices(one.problem, numbers, one.limits, answer); });
}

void linearGlpkSolve(benchmark::State& state) { glpkModelSolve(state, linearCases()); }
void linearCheckedAnswer(benchmark::State& state) { checkedAnswer(state, linearCases()); }
void linearWholeReport(benchmark::State& state) { wholeReport(state, linearCases()); }
void mixedGlpkSolve(benchmark::State& state) { glpkModelSolve(state, mixedCases()); }
void mixedCheckedAnswer(benchmark::State& state) { checkedAnswer(state, mixedCases()); }
void mixedWholeReport(benchmark::State& state) { wholeReport(state, mixedCases()); }
void mixedEntryPrices(benchmark::State& state) { entryPrices(state, false); }
void mixedTrialByTrialEntryPrices(benchmark::State& state) { entryPrices(state, true); }

BENCHMARK(linearGlpkSolve);
BENCHMARK(linearCheckedAnswer);
BENCHMARK(linearWholeReport);
BENCHMARK(linearOneMoreUnit);
BENCHMARK(linearBindingLimits);
BENCHMARK(linearEntryPrices);
BENCHMARK(mixedGlpkSolve)->Unit(benchmark::kMillisecond);
BENCHMARK(mixedCheckedAnswer)->Unit(benchmark::kMillisecond);
// Each of the 20 cases twice: a report's time varies tenfold between cases,
// and left to itself the library would stop after the first few.
BENCHMARK(mixedWholeReport)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(mixedEntryPrices)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(mixedTrialByTrialEntryPrices)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
