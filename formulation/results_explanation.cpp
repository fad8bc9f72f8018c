#include "formulation/results_explanation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/numbers/display_template.h"
#include "console/numbers/template_layout.h"

namespace {

// Code page 437: 0x85 is "à", 0x97 is "ù", 0xEE is "ε".
constexpr const char* kExactPass = "Obiettivi rispettati esattamente.";
constexpr const char* kMinimumsPass = "Obiettivi esatti impossibili: rispettati come minimi.";
constexpr const char* kMarginalCostLabel = " Costo di un'unit\x85 in pi\x97   :";  // 29 characters
constexpr int kFirstValueColumn = 45;
constexpr const char* kEntryHeading = " Per entrare nella miscela:";
constexpr const char* kPriceTemplate = "#######,.##";
constexpr const char* kPerQuintal = " \xEE/Ql";

// Five columns each, from the most decimals to none; the last one's overflow
// form shows whatever fits in none of them.
constexpr const char* kMarginalCostTemplates[] = {"##.##", "###.#", "#####"};

// Round-off of a double computation is far below this share of its largest
// magnitude; the certificate's own noise floor.
constexpr double kNoiseShare = 1e-9;

NumericField fieldOf(const char* displayTemplate) { return parseDisplayTemplate(displayTemplate).slots.front().field; }

std::string priceText(NumericValue price) { return formatWithTemplate(fieldOf(kPriceTemplate), price); }

bool fits(const std::string& text) { return text.empty() || text.front() != '%'; }

// Whether `amount`, beside a cost per quintal and a reduced cost, is 0 but
// for the round-off of the double solve.
bool isRoundOff(double amount, double cost, double reducedCost) {
  return std::fabs(amount) <= kNoiseShare * std::max({1.0, std::fabs(cost), std::fabs(reducedCost)});
}

// The share of its price a candidate's cost would have to lose before the
// mix takes it.  A price of 0 or less has no share to lose: such candidates
// come last.  A reduced cost that is 0 but for round-off (a candidate the
// mix takes at 0 quintals) is 0, so that such ties go by catalogue number
// rather than by the sign of the noise.
double shareToLose(const CandidateFertiliser& candidate, double reducedCost) {
  const double cost = double(candidate.costPerQuintal);
  if (!(cost > 0.0)) return std::numeric_limits<double>::infinity();
  if (isRoundOff(reducedCost, cost, reducedCost)) return 0.0;
  return reducedCost / cost;
}

}  // namespace

std::string passLine(int pass) { return std::string(" ") + (pass == 1 ? kExactPass : kMinimumsPass); }

MarginalCosts shownMarginalCosts(const MarginalCosts& duals, int pass) {
  double largest = 1.0;
  for (double dual : duals) largest = std::max(largest, std::fabs(dual));
  MarginalCosts shown = duals;
  for (double& dual : shown) {
    const bool noise = std::fabs(dual) <= kNoiseShare * largest;
    const bool belowMinimum = pass == 2 && dual < 0.0;
    if (noise || belowMinimum) dual = 0.0;
  }
  return shown;
}

std::string marginalCostText(double value) {
  std::string text;
  for (const char* displayTemplate : kMarginalCostTemplates) {
    text = formatWithTemplate(fieldOf(displayTemplate), NumericValue::real(value));
    if (fits(text)) break;
  }
  return text;
}

std::string marginalCostLine(const MarginalCosts& marginalCosts) {
  std::string line = kMarginalCostLabel;
  line.resize(kFirstValueColumn - 1, ' ');
  for (double value : marginalCosts) line += marginalCostText(value);
  return line;
}

std::string entryLine(const CandidateFertiliser& candidate, double reducedCost) {
  const double cost = double(candidate.costPerQuintal);
  const double threshold = cost - reducedCost;
  std::string line =
      " " + candidate.name + "  ora " + priceText(NumericValue::single(candidate.costPerQuintal)) + kPerQuintal;
  // A threshold that is 0 but for round-off is no price at all.
  if (threshold <= 0.0 || isRoundOff(threshold, cost, reducedCost)) return line + "  non conviene a nessun prezzo";
  return line + "  conviene sotto " + priceText(NumericValue::real(threshold)) + kPerQuintal;
}

std::vector<std::string> entryLines(const FormulationProblem& problem, std::vector<UnusedCandidate> unused) {
  if (unused.empty()) return {};
  auto shareOf = [&](const UnusedCandidate& u) { return shareToLose(problem.candidates[u.number], u.reducedCost); };
  std::stable_sort(unused.begin(), unused.end(), [&](const UnusedCandidate& a, const UnusedCandidate& b) {
    const double shareA = shareOf(a), shareB = shareOf(b);
    return shareA != shareB ? shareA < shareB : a.number < b.number;
  });
  std::vector<std::string> lines{kEntryHeading};
  for (size_t k = 0; k < unused.size() && k < size_t(maxEntryLines); ++k)
    lines.push_back(entryLine(problem.candidates[unused[k].number], unused[k].reducedCost));
  return lines;
}
