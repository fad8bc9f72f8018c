// Any bytes go in as a limits file.  The reading must stay inside them and
// be all or nothing; limits it takes must hold together (no limit twice, no
// excluded fertiliser forced in) and write back to a file that reads as the
// very same limits; and the answer within them, for a small fixed
// catalogue, must keep every one of them.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formulation/limits/limited_solver.h"
#include "formulation/limits/limits_file.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

FormulationProblem smallCatalogue() {
  FormulationProblem problem;
  problem.candidateCount = 3;
  problem.candidates[1] = {"Urea 46             ", {{0, 0, 46, 0, 0, 0, 0}}, 60.0f};
  problem.candidates[2] = {"Nitrato ammonico 34 ", {{17, 17, 0, 0, 0, 0, 0}}, 48.0f};
  problem.candidates[3] = {"Complesso 15-15-15  ", {{6, 9, 0, 15, 0, 0, 15}}, 62.0f};
  problem.target = {{20, 30, 40, 10, 0, 0, 10}};
  return problem;
}

// The doses keep the limits on candidates 1..3 (by number) within a round-off.
void checkKept(const MixLimits& limits, const LimitedAnswer& answer) {
  int used = 0;
  for (int c = 1; c <= 3; ++c) used += answer.dose[size_t(c)] > 1e-7;
  for (const MixLimit& limit : limits.items) {
    const double dose = limit.number >= 1 && limit.number <= 3 ? answer.dose[size_t(limit.number)] : 0.0;
    const double slack = 1e-6 * std::max(1.0, std::fabs(limit.value));
    if (limit.kind == LimitKind::DoseMaximum) check(dose <= limit.value + slack);
    if (limit.kind == LimitKind::DoseMinimum) check(dose >= limit.value - slack || limit.number > 3);
    if (limit.kind == LimitKind::Exclusion) check(dose <= 1e-7);
    if (limit.kind == LimitKind::MaxFertilisers) check(used <= int(limit.value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);  // exact size: a read past the end is caught
  MixLimits limits;
  const std::string why = readLimitsFile(std::string_view(text.data(), text.size()), limits);
  if (!why.empty()) {
    check(limits.empty());
    return 0;
  }
  check(whyInconsistent(limits).empty());
  MixLimits again;
  check(readLimitsFile(limitsFileText(limits), again).empty() && again.items == limits.items);
  if (limits.count() > 8) return 0;  // the answer's cost grows with the limits, not its interest
  CandidatePositions numbers{};
  for (int c = 0; c <= maxCandidateCount; ++c) numbers[size_t(c)] = c;
  const LimitedAnswer answer = solveWithLimits(smallCatalogue(), numbers, limits);
  if (answer.outcome == SolveOutcome::Optimal) checkKept(limits, answer);
  return 0;
}
