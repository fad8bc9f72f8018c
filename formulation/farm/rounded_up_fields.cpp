#include "formulation/farm/rounded_up_fields.h"

#include <cmath>

#include "formulation/farm/farm_model.h"

namespace {

// kg that are a whole number of bags up to the rounding of doubles take no bag more.
constexpr double kBagRounding = 1e-9;

}  // namespace

double roundedUpFieldsCost(const FarmQuestion& question, const std::vector<SolveResult>& answers) {
  double cost = 0.0;
  for (size_t f = 0; f < answers.size(); ++f) {
    const SolveResult& answer = answers[f];
    for (int c = 1; c <= answer.candidateCount; ++c) {
      const float quintals = answer.shownQuantity[size_t(c)];
      if (!(quintals > 0.0f)) continue;
      const double kg = static_cast<double>(quintals) * question.fields[f].hectares * 100.0;
      const double bagKg = question.packs[size_t(question.numbers[size_t(c)])].bagKg;
      const double bought = bagKg > 0 ? std::ceil(kg / bagKg - kBagRounding) * bagKg : kg;
      cost += costOfKg(question.candidates, c, bought);
    }
  }
  return cost;
}
