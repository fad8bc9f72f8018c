// Time per least-cost solve on the realistic random problems of the tests,
// ours and the reference library's, each doing both passes where needed; and
// the two parts of ours, the float method and the certificate, alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulation/optimality_certificate.h"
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

// The optimality certificate alone, on the float answers that reach it.
void certificateBench(benchmark::State& state) {
  struct Answered {
    const FormulationProblem* problem;
    TableauAnswer answer;
  };
  static const std::vector<Answered> answered = [] {
    std::vector<Answered> made;
    SimplexTableau<float> t;
    for (const FormulationProblem& problem : problems()) {
      if (simplex::runTwoPhase(problem, t, simplex::RoundOffPolicy::Report).end != simplex::MethodEnd::Optimal)
        continue;
      made.push_back({&problem, answerOf(t)});
    }
    return made;
  }();
  size_t next = 0;
  OptimalityCertificate certificate;
  for (auto _ : state) {
    certifyOptimality(*answered[next].problem, answered[next].answer, certificate);
    benchmark::DoNotOptimize(certificate);
    next = next + 1 == answered.size() ? 0 : next + 1;
  }
}
BENCHMARK(certificateBench);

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
