#include "formulation/limits/limit_words.h"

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

std::string quintals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f Ql", value);
  return text;
}

// A whole number as such, otherwise with the decimals it needs (at most 2).
std::string plainNumber(double value) {
  char text[32];
  if (value == std::floor(value) && std::fabs(value) < 1e9) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.2f", value);
  }
  return text;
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
