// The farm's plan at its intended size: 100 fields against a catalogue of
// 30 fertilisers, 10 of them in bags, through planFarm (each field's pass,
// the whole-bag purchase, the plan in fractions, each field bought alone,
// the check).  The goal is under 1 s for the whole plan on one core, the
// time inside GLPK reported apart, in under 50 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "formulation/farm/farm_plan.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr int kFertilisers = 30, kBagged = 10, kFields = 100;

FarmQuestion hundredFields() {
  random_problems::Draw draw(2027);
  FarmQuestion question;
  FormulationProblem& candidates = question.candidates;
  candidates.candidateCount = kFertilisers;
  for (int c = 1; c <= kFertilisers; ++c) {
    const random_problems::Grade& grade = random_problems::grades[(c - 1) % random_problems::gradeCount];
    candidates.candidates[size_t(c)].name = random_problems::paddedName(grade.name);
    candidates.candidates[size_t(c)].content = grade.content;
    candidates.candidates[size_t(c)].costPerQuintal = float(grade.cost * float(draw.between(85, 115)) / 100.0f);
    question.numbers[size_t(c)] = c;
  }
  static const double bags[] = {25, 50, 500, 600};
  for (int c = 1; c <= kBagged; ++c) question.packs[size_t(c) * 3 - 2].bagKg = bags[draw.between(0, 3)];
  for (int f = 1; f <= kFields; ++f) {
    FarmField field;
    field.line = f + 1;
    field.name = "Campo " + std::to_string(f);
    field.hectares = draw.between(50, 1000) / 100.0;
    field.target[NutrientForm::nMedium] = int16_t(draw.between(40, 120));
    field.target[NutrientForm::nSlow] = int16_t(draw.chance(50) ? 0 : draw.between(20, 80));
    field.target[NutrientForm::pMedium] = int16_t(draw.between(30, 100));
    field.target[NutrientForm::kChloride] = int16_t(draw.chance(60) ? 0 : draw.between(40, 150));
    question.fields.push_back(field);
  }
  return question;
}

void planOfAHundredFields(benchmark::State& state) {
  const FarmQuestion question = hundredFields();
  double library = 0.0;
  int plans = 0;
  for (auto _ : state) {
    const FarmPlan plan = planFarm(question);
    if (plan.outcome != FarmOutcome::Planned) {
      state.SkipWithError("no plan");
      return;
    }
    library += plan.librarySeconds;
    ++plans;
    benchmark::DoNotOptimize(plan.cost);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["glpk_s"] = library / plans;
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(planOfAHundredFields)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
