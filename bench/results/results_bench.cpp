// The whole results procedure of one answer: the solve, the report's
// figures, the explanation (seven raised targets solved again, the entry
// prices over the optimal dual face) and the report's rows, on realistic
// catalogues of 30 and of 100 fertilisers; and the explanation alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulation/explain_answer.h"
#include "formulation/report_rows.h"
#include "tests/formulation/random_problems.h"

namespace {

// Realistic catalogues filled up to `count` candidates with those of the
// next seeds, the targets of the first: answered ones only.
std::vector<FormulationProblem> catalogues(int count) {
  std::vector<FormulationProblem> made;
  for (uint32_t seed = 1; made.size() < 200; ++seed) {
    FormulationProblem problem = random_problems::realisticProblem(seed);
    for (uint32_t more = seed + 1; problem.candidateCount < count; ++more) {
      const FormulationProblem other = random_problems::realisticProblem(more);
      for (int c = 1; c <= other.candidateCount && problem.candidateCount < count; ++c)
        problem.candidates[++problem.candidateCount] = other.candidates[c];
    }
    if (solveLeastCost(problem).outcome == SolveOutcome::Optimal) made.push_back(problem);
  }
  return made;
}

void resultsProcedureBench(benchmark::State& state) {
  const std::vector<FormulationProblem> all = catalogues(int(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    const SolveResult result = solveLeastCost(all[next]);
    ReportRows rows = answerReport(all[next], result);
    benchmark::DoNotOptimize(rows);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}
BENCHMARK(resultsProcedureBench)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void explanationBench(benchmark::State& state) {
  const std::vector<FormulationProblem> all = catalogues(int(state.range(0)));
  std::vector<SolveResult> results;
  results.reserve(all.size());
  for (const FormulationProblem& problem : all) results.push_back(solveLeastCost(problem));
  size_t next = 0;
  for (auto _ : state) {
    AnswerExplanation explanation = explainAnswer(all[next], results[next]);
    benchmark::DoNotOptimize(explanation);
    next = next + 1 == all.size() ? 0 : next + 1;
  }
}
BENCHMARK(explanationBench)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
