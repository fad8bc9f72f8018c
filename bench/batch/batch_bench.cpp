// calcola --da at its intended size: 100,000 sets of targets against a
// catalogue of 30 fertilisers, through the same procedure the command runs
// (CSV reading, the checks, the solver and the CSV written), in memory.
// The goal is under 2 s for the whole batch on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/command_line/solve_commands.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr int kFertilisers = 30;
constexpr int kTargetSets = 100000;

// 30 products from the common grades, each at a price of its own maker.
CatalogueImage thirtyFertilisers() {
  random_problems::Draw draw(2026);
  CatalogueImage catalogue;
  for (int n = 1; n <= kFertilisers; ++n) {
    const random_problems::Grade& grade = random_problems::grades[(n - 1) % random_problems::gradeCount];
    std::string bytes = "P" + random_problems::paddedName(grade.name);
    char field[32];
    for (int16_t content : grade.content) {
      std::snprintf(field, sizeof field, "%2d", content);
      bytes += field;
    }
    std::snprintf(field, sizeof field, "%10.2f", double(grade.cost) * draw.between(85, 115) / 100.0);
    catalogue.bytes += bytes + field + "\n\r";
  }
  return catalogue;
}

// Targets a hectare might need, drawn like the solver tests' realistic ones.
std::string targetSets() {
  random_problems::Draw draw(13);
  std::string text = "campo;NP;NM;NL;PM;PL;KC;KS\r\n";
  for (int line = 1; line <= kTargetSets; ++line) {
    text += "campo " + std::to_string(line);
    const int nitrogen = draw.between(0, 100);
    int left = nitrogen;
    for (int i = 1; i <= 3; ++i) {
      const int share = i == 3 ? left : (draw.chance(50) ? 0 : draw.between(0, left));
      text += ";" + std::to_string(share);
      left -= share;
    }
    text += ";" + std::to_string(draw.chance(50) ? 0 : draw.between(0, 80));
    text += ";" + std::to_string(draw.chance(70) ? 0 : draw.between(0, 30));
    text += ";" + std::to_string(draw.chance(50) ? 0 : draw.between(0, 120));
    text += ";" + std::to_string(draw.chance(60) ? 0 : draw.between(0, 80)) + "\r\n";
  }
  return text;
}

void batchOf100000TargetSets(benchmark::State& state) {
  const CatalogueImage catalogue = thirtyFertilisers();
  const std::string targets = targetSets();
  for (auto _ : state) {
    std::vector<CsvProblem> problems;
    bool everyLineAnswered = false;
    std::string answers = batchAnswers(catalogue, targets, problems, everyLineAnswered);
    if (!problems.empty() || answers.empty()) state.SkipWithError("the target sets were refused");
    benchmark::DoNotOptimize(answers);
  }
  state.counters["target sets"] = kTargetSets;
}
BENCHMARK(batchOf100000TargetSets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
