#include "formulation/results_explanation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"
#include "console/numbers/template_layout.h"

namespace {

// Code page 437: 0x85 is "à", 0x97 is "ù", 0xEE is "ε".
constexpr const char* kExactPass = "Obiettivi rispettati esattamente.";
constexpr const char* kMinimumsPass = "Obiettivi esatti impossibili: rispettati come minimi.";
constexpr const char* kMarginalCostLabel = " Costo di un'unit\x85 in pi\x97   :";  // 29 characters
constexpr const char* kPassChangeLabel = " Con un'unit\x85 in pi\x97 cambia il passo: ";
constexpr int kFirstValueColumn = 45;
constexpr int kValueColumns = 5;
constexpr size_t kWidestValue = 4;
constexpr const char* kEntryHeading = " Per entrare nella miscela:";
constexpr const char* kPriceTemplate = "#######,.##";
constexpr const char* kPerQuintal = " \xEE/Ql";

// Round-off of the face's solve is far below this share of a price.
constexpr double kNoiseShare = 1e-9;
// Round-off of a difference of two totals is far below this share of it.
constexpr double kHalfNoise = 1e-10;

std::string priceText(NumericValue price) {
  return formatWithTemplate(parseDisplayTemplate(kPriceTemplate).slots.front().field, price);
}

// `value` with `decimals` decimals, halves away from 0; "0.00" for what
// rounds to 0.  A half is judged on the decimal value: 41/40 is 1.025 even
// though its double lies a hair below, so a difference within round-off of
// a half counts as one.
std::string fixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double exact = value * scale;
  const double scaled = std::round(exact + std::copysign(kHalfNoise * std::max(1.0, std::fabs(exact)), exact));
  if (scaled == 0.0) return "0.00";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, scaled / scale);
  return text;
}

std::string rightAligned(std::string text) {
  if (text.size() < size_t(kValueColumns)) text.insert(0, size_t(kValueColumns) - text.size(), ' ');
  return text;
}

}  // namespace

std::string passLine(int pass) { return std::string(" ") + (pass == 1 ? kExactPass : kMinimumsPass); }

std::string marginalCostText(const std::optional<double>& value) {
  if (!value) return rightAligned("n.d.");
  if (std::isfinite(*value)) {
    for (int decimals = 2; decimals >= 0; --decimals) {
      const std::string text = fixedText(*value, decimals);
      if (text.size() <= kWidestValue) return rightAligned(text);
    }
  }
  return rightAligned("****");
}

std::string marginalCostLine(const PerNutrientForm<MarginalCost>& costs) {
  std::string line = kMarginalCostLabel;
  line.resize(kFirstValueColumn - 1, ' ');
  for (const MarginalCost& cost : costs) line += marginalCostText(cost.value);
  return line;
}

std::string passChangeLine(const AnswerExplanation& explanation) {
  std::string codes;
  for (NutrientForm form : nutrientForms) {
    const MarginalCost& cost = explanation.marginalCosts[form];
    if (!cost.value || cost.pass == explanation.pass) continue;
    codes += (codes.empty() ? "" : ", ") + std::string(nutrientFormNames[form].code);
  }
  return codes.empty() ? "" : kPassChangeLabel + codes;
}

double entryPriceShown(const CandidateFertiliser& candidate, const EntryPrice& entry) {
  const double price = double(candidate.costPerQuintal);
  // The candidate's own price stands as its template shows it.
  if (std::fabs(entry.price - price) <= kNoiseShare * std::max(1.0, std::fabs(price))) return price;
  // Down to the cent, with room for the round-off of a price on a cent.
  const double cents = std::floor(entry.price * 100.0 + kNoiseShare * std::max(1.0, std::fabs(entry.price * 100.0)));
  return cents / 100.0;
}

std::string entryLine(const CandidateFertiliser& candidate, const EntryPrice& entry) {
  const std::string line =
      " " + candidate.name + "  ora " + priceText(NumericValue::single(candidate.costPerQuintal)) + kPerQuintal;
  switch (entry.kind) {
    case EntryKind::BelowPrice:
      return line + "  conviene sotto " + priceText(NumericValue::real(entryPriceShown(candidate, entry))) +
             kPerQuintal;
    case EntryKind::FormNotAsked:
      return line + "  porta " + nutrientFormNames[entry.form].reasonLabel + " non richiesto";
    default: return line + "  non conviene a nessun prezzo";
  }
}

std::vector<std::string> explanationLines(const FormulationProblem& problem, const AnswerExplanation& explanation) {
  if (explanation.pass != 1 && explanation.pass != 2) return {};
  std::vector<std::string> lines{passLine(explanation.pass)};
  if (!explanation.certified) return lines;
  lines.push_back(marginalCostLine(explanation.marginalCosts));
  if (std::string change = passChangeLine(explanation); !change.empty()) lines.push_back(change);
  if (explanation.entries.empty()) return lines;
  lines.emplace_back(kEntryHeading);
  for (size_t k = 0; k < explanation.entries.size() && k < size_t(maxEntryLines); ++k)
    lines.push_back(entryLine(problem.candidates[explanation.entries[k].candidate], explanation.entries[k]));
  return lines;
}
