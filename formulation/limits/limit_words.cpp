#include "formulation/limits/limit_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"

namespace {

std::string fertiliserName(int number, const FormulationProblem& problem, const CandidatePositions& numbers) {
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (numbers[size_t(c)] != number) continue;
    std::string name = problem.candidates[size_t(c)].name;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }
  return "n. " + std::to_string(number);
}

// A value as the user can type it back: with two decimals when it has no
// more, else in its shortest exact form, so that a dose of 0,000001 never
// reads as 0.00 while it still forces the fertiliser in.
std::string decimals(double value) {
  char text[40];
  if (std::fabs(value) < 1e9 && std::round(value * 100.0) / 100.0 == value) {
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string quintals(double value) { return decimals(value) + " Ql"; }

// A whole number as such, otherwise as decimals() writes it.
std::string plainNumber(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e9) return std::to_string(static_cast<long long>(value));
  return decimals(value);
}

}  // namespace

std::string moneyText(double value) {
  NumericField field;
  field.positionsBeforePoint = 16;
  field.decimals = 2;
  field.hasPoint = true;
  field.groupThousands = true;
  std::string text = formatWithTemplate(field, NumericValue::single(float(value)));
  return text.substr(text.find_first_not_of(' '));
}

std::string limitWords(const MixLimit& limit, const FormulationProblem& problem, const CandidatePositions& numbers) {
  const std::string name = fertiliserName(limit.number, problem, numbers);
  switch (limit.kind) {
    case LimitKind::DoseMinimum: return "Dose min " + name + " " + quintals(limit.value);
    case LimitKind::DoseMaximum: return "Dose max " + name + " " + quintals(limit.value);
    case LimitKind::Exclusion: return "Escluso " + name;
    case LimitKind::FormCap:
      return std::string(nutrientFormNames[limit.form].reasonLabel) + " max " + plainNumber(limit.value);
    case LimitKind::Overrun: return "Scarto " + plainNumber(limit.value) + "%";
    case LimitKind::MinimumWhenUsed:
      if (limit.number == 0) return "Dose minima " + quintals(limit.value) + " per tutti";
      return "Dose minima " + name + " " + quintals(limit.value);
    case LimitKind::MaxFertilisers:
      return "Al pi\x97 " + plainNumber(limit.value) + (limit.value == 1.0 ? " concime" : " concimi");
  }
  return "";
}
