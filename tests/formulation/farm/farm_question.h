// What the farm tests share: the README's maize catalogue, fields of given
// areas and targets, and packs given per catalogue number.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "formulation/farm/farm_data.h"

// The contents are units per quintal in the order of NutrientForm, since the form's value is used
// as the index.
struct TestFertiliser {
  std::array<int, nutrientFormCount> content;
  float costPerQuintal;
};

// Candidates are numbered from 1, so the fertiliser at index i goes to slot i + 1, and its
// catalogue number is made equal to its slot. Tests can then use one number for doses, packs and
// purchases.
inline FarmQuestion farmQuestion(const std::vector<TestFertiliser>& fertilisers) {
  FarmQuestion question;
  question.candidates.candidateCount = static_cast<int>(fertilisers.size());
  for (size_t i = 0; i < fertilisers.size(); ++i) {
    CandidateFertiliser& candidate = question.candidates.candidates[i + 1];
    candidate.name = "Concime " + std::to_string(i + 1);
    candidate.name.resize(20, ' ');
    for (NutrientForm form : nutrientForms)
      candidate.content[form] = static_cast<int16_t>(fertilisers[i].content[static_cast<size_t>(form)]);
    candidate.costPerQuintal = fertilisers[i].costPerQuintal;
    question.numbers[i + 1] = static_cast<int>(i + 1);
  }
  return question;
}

inline void addField(FarmQuestion& question, const std::string& name, double hectares,
                     const std::array<int, nutrientFormCount>& target) {
  FarmField field;
  field.line = static_cast<int>(question.fields.size()) + 2;
  field.name = name;
  field.hectares = hectares;
  for (NutrientForm form : nutrientForms) field.target[form] = static_cast<int16_t>(target[static_cast<size_t>(form)]);
  question.fields.push_back(field);
}

// The example catalogue of the README, numbers 1 to 7.
inline const std::vector<TestFertiliser>& maizeCatalogue() {
  // Being static, the list outlives the call and the returned reference stays valid.
  static const std::vector<TestFertiliser> catalogue = {
      {{0, 0, 46, 0, 0, 0, 0}, 60.0f}, {{17, 17, 0, 0, 0, 0, 0}, 48.0f}, {{0, 18, 0, 46, 0, 0, 0}, 80.0f},
      {{0, 0, 0, 46, 0, 0, 0}, 58.0f}, {{0, 0, 0, 0, 0, 60, 0}, 50.0f},  {{0, 0, 0, 0, 0, 0, 50}, 85.0f},
      {{6, 9, 0, 15, 0, 0, 15}, 62.0f}};
  return catalogue;
}

// The maize catalogue cannot meet these exactly. The last form allows at most 2 quintals of the
// seventh grade, so the second form needs at least 44 / 18 = 2.44 of the third, which brings 112
// units of the fourth form against 100.
inline constexpr std::array<int, nutrientFormCount> kMaizeTargets = {50, 100, 100, 100, 0, 120, 30};

// The README's three maize fields, every fertiliser in bags of `bagKg`.
inline FarmQuestion maizeFarm(double bagKg) {
  FarmQuestion question = farmQuestion(maizeCatalogue());
  addField(question, "Mais nord", 3.40, kMaizeTargets);
  addField(question, "Mais sud", 2.10, kMaizeTargets);
  addField(question, "Orto", 0.70, kMaizeTargets);
  for (int n = 1; n <= 7; ++n) question.packs[size_t(n)].bagKg = bagKg;
  return question;
}
