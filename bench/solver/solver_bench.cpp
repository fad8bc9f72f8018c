// Time per least-cost solve, ours and the reference library's, each doing
// both passes where needed, on three sets of the tests' random problems:
// realistic catalogues and targets, the hard ones (up to 12 candidates with
// extreme costs and degenerate exact targets) and full catalogues of 100
// candidates; and, on the realistic set, the two parts of ours alone: the
// float method and the certificate.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulation/optimality_certificate.h"
#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/glpk_reference.h"
#include "tests/formulation/random_problems.h"

namespace {

using MakeProblem = FormulationProblem (*)(uint32_t);

constexpr uint32_t problemsPerSet = 1000;

const std::vector<FormulationProblem>& problemsOf(MakeProblem make) {
  static std::vector<std::pair<MakeProblem, std::vector<FormulationProblem>>> sets;
  for (const auto& [maker, made] : sets)
    if (maker == make) return made;
  std::vector<FormulationProblem> made;
  for (uint32_t seed = 1; seed <= problemsPerSet; ++seed) made.push_back(make(seed));
  sets.emplace_back(make, std::move(made));
  return sets.back().second;
}

const std::vector<FormulationProblem>& problems() { return problemsOf(random_problems::realisticProblem); }

// Each benchmark walks its set round and round, one problem per iteration.
template <typename Solve>
void walk(benchmark::State& state, const std::vector<FormulationProblem>& all, Solve solve) {
  size_t next = 0;
  for (auto _ : state) {
    solve(all[next]);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}

void solveLeastCostBench(benchmark::State& state, MakeProblem make) {
  walk(state, problemsOf(make), [](const FormulationProblem& problem) {
    SolveResult result = solveLeastCost(problem);
    benchmark::DoNotOptimize(result);
  });
}

void glpkSimplexBench(benchmark::State& state, MakeProblem make) {
  walk(state, problemsOf(make), [](const FormulationProblem& problem) {
    ReferenceAnswer answer = solveWithGlpk(problem);
    benchmark::DoNotOptimize(answer);
  });
}

BENCHMARK_CAPTURE(solveLeastCostBench, realistic, random_problems::realisticProblem);
BENCHMARK_CAPTURE(glpkSimplexBench, realistic, random_problems::realisticProblem);
BENCHMARK_CAPTURE(solveLeastCostBench, hard, random_problems::hardProblem);
BENCHMARK_CAPTURE(glpkSimplexBench, hard, random_problems::hardProblem);
BENCHMARK_CAPTURE(solveLeastCostBench, hundred, random_problems::hundredCandidateProblem);
BENCHMARK_CAPTURE(glpkSimplexBench, hundred, random_problems::hundredCandidateProblem);

// The single-precision method alone, without the answer check.
void floatMethodBench(benchmark::State& state) {
  SimplexTableau<float> t;
  walk(state, problems(), [&t](const FormulationProblem& problem) {
    auto run = simplex::runTwoPhase(problem, t, simplex::RoundOffPolicy::Report);
    benchmark::DoNotOptimize(run);
    benchmark::DoNotOptimize(t);
  });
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

}  // namespace

BENCHMARK_MAIN();
