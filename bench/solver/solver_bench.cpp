// Time per least-cost solve on the realistic random problems of the tests,
// ours and the reference library's, each doing both passes where needed.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/glpk_reference.h"
#include "tests/formulation/random_problems.h"

namespace {

const std::vector<FormulationProblem>& problems() {
  static const std::vector<FormulationProblem> all = [] {
    std::vector<FormulationProblem> made;
    for (uint32_t seed = 1; seed <= 1000; ++seed) made.push_back(random_problems::realisticProblem(seed));
    return made;
  }();
  return all;
}

void solveLeastCostBench(benchmark::State& state) {
  const auto& all = problems();
  size_t next = 0;
  for (auto _ : state) {
    SolveResult result = solveLeastCost(all[next]);
    benchmark::DoNotOptimize(result);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}
BENCHMARK(solveLeastCostBench);

// The single-precision method alone, without the answer check.
void floatMethodBench(benchmark::State& state) {
  const auto& all = problems();
  size_t next = 0;
  SimplexTableau<float> t;
  for (auto _ : state) {
    auto run = simplex::runTwoPhase(all[next], t, simplex::RoundOffPolicy::Report);
    benchmark::DoNotOptimize(run);
    benchmark::DoNotOptimize(t);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}
BENCHMARK(floatMethodBench);

void glpkSimplexBench(benchmark::State& state) {
  const auto& all = problems();
  size_t next = 0;
  for (auto _ : state) {
    ReferenceAnswer answer = solveWithGlpk(all[next]);
    benchmark::DoNotOptimize(answer);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}
BENCHMARK(glpkSimplexBench);

}  // namespace

BENCHMARK_MAIN();
