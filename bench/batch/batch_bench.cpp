// calcola --da at its intended size: 100,000 sets of targets against a
// catalogue of 30 fertilisers, through the same procedure the command runs
// (CSV reading, the checks, the solver and the CSV written), in memory;
// beside it the reference LP library solving the same 100,000 problems, each
// with both passes where needed, and nothing read or written; and the real
// program as a process on the same files, its CSV answers to /dev/null.
//
//   batch_bench --write-files DIR   writes DIR/ZOLMIRA.REL and DIR/campi.csv,
//                                   the same catalogue and targets, for
//                                   timing the real binary on them.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/solve_commands.h"
#include "tests/formulation/glpk_reference.h"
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

using Targets = std::array<int, nutrientFormCount>;

// Targets a hectare might need, drawn like the solver tests' realistic ones.
const std::vector<Targets>& targetSets() {
  static const std::vector<Targets> sets = [] {
    random_problems::Draw draw(13);
    std::vector<Targets> made;
    for (int line = 1; line <= kTargetSets; ++line) {
      Targets targets{};
      int left = draw.between(0, 100);  // N split between its three forms
      for (int i = 0; i < 3; ++i) {
        targets[size_t(i)] = i == 2 ? left : (draw.chance(50) ? 0 : draw.between(0, left));
        left -= targets[size_t(i)];
      }
      targets[3] = draw.chance(50) ? 0 : draw.between(0, 80);
      targets[4] = draw.chance(70) ? 0 : draw.between(0, 30);
      targets[5] = draw.chance(50) ? 0 : draw.between(0, 120);
      targets[6] = draw.chance(60) ? 0 : draw.between(0, 80);
      made.push_back(targets);
    }
    return made;
  }();
  return sets;
}

std::string targetsCsv() {
  std::string text = "campo;NP;NM;NL;PM;PL;KC;KS\r\n";
  int line = 0;
  for (const Targets& targets : targetSets()) {
    text += "campo " + std::to_string(++line);
    for (int target : targets) text += ";" + std::to_string(target);
    text += "\r\n";
  }
  return text;
}

void batchOf100000TargetSets(benchmark::State& state) {
  const CatalogueImage catalogue = thirtyFertilisers();
  const std::string targets = targetsCsv();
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

// The same problems, as the candidates are loaded for the command.
void referenceLibraryOnTheSameProblems(benchmark::State& state) {
  CatalogueCandidates found = candidatesOf(thirtyFertilisers());
  for (auto _ : state) {
    for (const Targets& targets : targetSets()) {
      for (NutrientForm form : nutrientForms) found.problem.target[form] = int16_t(targets[size_t(form)]);
      ReferenceAnswer answer = solveWithGlpk(found.problem);
      benchmark::DoNotOptimize(answer);
    }
  }
  state.counters["target sets"] = kTargetSets;
}
BENCHMARK(referenceLibraryOnTheSameProblems)->Unit(benchmark::kMillisecond)->Iterations(3);

bool writeFiles(const std::string& folder) {
  std::ofstream catalogue(folder + "/ZOLMIRA.REL", std::ios::binary);
  catalogue << thirtyFertilisers().bytes;
  std::ofstream targets(folder + "/campi.csv", std::ios::binary);
  targets << targetsCsv();
  return bool(catalogue) && bool(targets);
}

// zolmira calcola --da campi.csv in `folder`, its answers to /dev/null; the
// wall time of the whole process, start and end included.
void realProgramOnTheSameFiles(benchmark::State& state) {
  std::string folderName = (std::filesystem::temp_directory_path() / "batch_bench.XXXXXX").string();
  if (!mkdtemp(folderName.data()) || !writeFiles(folderName)) {
    state.SkipWithError("no folder for the files");
    return;
  }
  const std::string folder = folderName;
  const std::string command = "cd '" + folder + "' && '" ZOLMIRA_BINARY "' calcola --da campi.csv >/dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != 0) state.SkipWithError("the program failed");
  }
  std::filesystem::remove_all(folder);
  state.counters["target sets"] = kTargetSets;
}
BENCHMARK(realProgramOnTheSameFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-files") == 0) return writeFiles(argv[2]) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
