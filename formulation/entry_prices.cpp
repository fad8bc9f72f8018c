/*
 * Describes the set of optimal duals as a DualFaceProblem, and turns least worths found over that
 * set into sorted entry prices. targetsDualFace and targetsWorthFace only fill in the description;
 * explainAnswer solves it and passes the answers back through the leastWorth callback, so
 * entryPrices runs no solver itself. entryPrices classifies each unused candidate and hands the
 * list to orderEntries. Candidates count from 1 but face columns are pushed from 0, so candidate c
 * is column c - 1.
 */
#include "formulation/entry_prices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Round-off of the face's solve is far below this share of a price.
constexpr double kNoiseShare = 1e-9;
constexpr double kTieShare = 1e-9;

// After the exact pass: the first form, in NutrientForm order, that the
// candidate brings while the user asked it at 0 and no candidate can take
// it away again.
std::optional<NutrientForm> unaskedForm(const FormulationProblem& problem, const CandidateFertiliser& candidate) {
  for (NutrientForm form : nutrientForms) {
    if (candidate.content[form] <= 0 || problem.target[form] != 0) continue;
    bool offset = false;
    for (int c = 1; c <= problem.candidateCount; ++c) offset = offset || problem.candidates[c].content[form] < 0;
    if (!offset) return form;
  }
  return std::nullopt;
}

// The fraction the price must fall by: a price of 40 with an entry price of 30 gives 0.25. Entries
// without a price get infinity, which sorts them last.
double shareToGo(const FormulationProblem& problem, const EntryPrice& entry) {
  if (entry.kind != EntryKind::BelowPrice) return std::numeric_limits<double>::infinity();
  const double price = double(problem.candidates[entry.candidate].costPerQuintal);
  return (price - entry.price) / price;
}

}  // namespace

// Entries follow the order of content, while targetsDualFace pushes its duals in the order of
// nutrientForms; the two must agree for each content to meet its own dual.
std::vector<double> contentsOf(const CandidateFertiliser& candidate) {
  std::vector<double> contents;
  for (int16_t content : candidate.content) contents.push_back(double(content));
  return contents;
}

DualFaceProblem targetsDualFace(const FormulationProblem& problem, int pass,
                                const std::array<double, maxCandidateCount + 1>& quantity) {
  double largest = 0.0;
  for (int c = 1; c <= problem.candidateCount; ++c) largest = std::max(largest, std::fabs(quantity[size_t(c)]));
  DualFaceProblem face;
  PerNutrientForm<double> supplied{};
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const CandidateFertiliser& candidate = problem.candidates[c];
    face.columns.push_back(contentsOf(candidate));
    face.costs.push_back(double(candidate.costPerQuintal));
    // With a largest quantity of 5, a candidate counts as used above 5e-9. If every quantity is 0
    // the threshold is 0 too, and the strict comparison marks no column as used.
    face.used.push_back(quantity[size_t(c)] > kNoiseShare * largest);
    for (NutrientForm form : nutrientForms) supplied[form] += double(candidate.content[form]) * quantity[size_t(c)];
  }
  for (NutrientForm form : nutrientForms) {
    const double target = double(problem.target[form]);
    // The tolerance grows with the target or the supply, whichever is larger: 100.5 supplied
    // against 100 is 0.5 over, far beyond 1.005e-7, so after the minimums pass this dual is held
    // at 0.
    const bool spare =
        supplied[form] - target > kNoiseShare * std::max({1.0, std::fabs(target), std::fabs(supplied[form])});
    face.duals.push_back(pass == 1 ? DualSign::Free : spare ? DualSign::Zero : DualSign::AtLeastZero);
  }
  return face;
}

// Fills rightHandSides and leaves `used` empty, so no quantities are needed and a mix slightly off
// the optimum cannot make the face empty.
DualFaceProblem targetsWorthFace(const FormulationProblem& problem, int pass) {
  DualFaceProblem face;
  face.duals.assign(nutrientFormCount, pass == 1 ? DualSign::Free : DualSign::AtLeastZero);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    face.columns.push_back(contentsOf(problem.candidates[c]));
    face.costs.push_back(double(problem.candidates[c].costPerQuintal));
  }
  for (int16_t target : problem.target) face.rightHandSides.push_back(double(target));
  return face;
}

std::vector<EntryPrice> entryPrices(const FormulationProblem& problem, int pass, const std::vector<int>& unused,
                                    const LeastWorth& leastWorth) {
  std::vector<EntryPrice> entries;
  for (int c : unused) {
    const CandidateFertiliser& candidate = problem.candidates[c];
    const FaceMinimum least = leastWorth(c);
    if (least.status == FaceMinimum::Failed) continue;
    const double price = double(candidate.costPerQuintal);
    // The form given here is a filler; it carries meaning only once the kind becomes FormNotAsked.
    EntryPrice entry{c, EntryKind::AtNoPrice, 0.0, NutrientForm::nQuick};
    // A worth within round-off of 0 counts as no price. An UnboundedBelow result also falls
    // through to the next branch, where an unasked form may explain it.
    if (least.status == FaceMinimum::Least && least.value > kNoiseShare * std::max(1.0, std::fabs(price))) {
      entry.kind = EntryKind::BelowPrice;
      entry.price = std::min(least.value, price);  // no dual prices a column above its cost
    } else if (pass == 1) {
      if (const std::optional<NutrientForm> form = unaskedForm(problem, candidate)) {
        entry.kind = EntryKind::FormNotAsked;
        entry.form = *form;
      }
    }
    entries.push_back(entry);
  }
  orderEntries(problem, entries);
  return entries;
}

void orderEntries(const FormulationProblem& problem, std::vector<EntryPrice>& entries) {
  // Candidates are in catalogue order: their positions order them by number.
  auto byNumber = [](const EntryPrice& a, const EntryPrice& b) { return a.candidate < b.candidate; };
  // Shares are compared exactly here because a comparison with a tolerance is not transitive, and
  // std::sort needs a consistent order.
  std::sort(entries.begin(), entries.end(), [&](const EntryPrice& a, const EntryPrice& b) {
    const double shareA = shareToGo(problem, a), shareB = shareToGo(problem, b);
    return shareA != shareB ? shareA < shareB : byNumber(a, b);
  });
  // Shares a hair apart are one share: each run of them goes by number.
  for (size_t first = 0; first < entries.size();) {
    // Each share is measured against its neighbour, not the start of the run: 0.1, 0.1 + 8e-10 and
    // 0.1 + 1.6e-9 are one run. Infinite shares do not form runs, as the sort has already put them
    // by number.
    size_t last = first + 1;
    const double start = shareToGo(problem, entries[first]);
    while (last < entries.size() && std::isfinite(start) &&
           shareToGo(problem, entries[last]) - shareToGo(problem, entries[last - 1]) <= kTieShare)
      ++last;
    std::sort(entries.begin() + long(first), entries.begin() + long(last), byNumber);
    first = last;
  }
}
