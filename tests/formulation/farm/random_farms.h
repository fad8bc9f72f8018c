// Seeded random farm questions for the cross-checks: a catalogue drawn from
// the common grades, a few fields with areas of two decimals and targets a
// hectare might need, each fertiliser bagged (25, 50, 500 or 600 kg) or
// loose, some with stock in the store.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tests/formulation/farm/farm_question.h"
#include "tests/formulation/random_problems.h"

struct FarmShape {
  int fewestFertilisers, mostFertilisers;
  int mostFields;
  int mostHectareCents;  // the largest area, in hundredths of a hectare
  bool everyOneBagged;
  bool smallBags;  // 25 or 50 kg only
};

inline FarmQuestion randomFarm(uint32_t seed, const FarmShape& shape) {
  random_problems::Draw draw(seed);
  std::vector<TestFertiliser> catalogue;
  const int count = draw.between(shape.fewestFertilisers, shape.mostFertilisers);
  for (int i = 0; i < count; ++i) {
    const random_problems::Grade& grade = random_problems::grades[draw.between(0, random_problems::gradeCount - 1)];
    TestFertiliser fertiliser{};
    for (NutrientForm form : nutrientForms) fertiliser.content[size_t(form)] = grade.content[form];
    fertiliser.costPerQuintal = static_cast<float>(draw.between(2000, 9000)) / 100.0f;
    catalogue.push_back(fertiliser);
  }
  FarmQuestion question = farmQuestion(catalogue);
  const int fields = draw.between(1, shape.mostFields);
  for (int f = 0; f < fields; ++f) {
    std::array<int, nutrientFormCount> target{};
    if (draw.chance(40)) {
      // Made of whole quintals of a few of the fertilisers: met exactly.
      for (int k = draw.between(1, 3); k > 0; --k) {
        const TestFertiliser& used = catalogue[size_t(draw.between(0, count - 1))];
        const int quintals = draw.between(1, 4);
        for (size_t i = 0; i < target.size(); ++i) target[i] += used.content[i] * quintals;
      }
    } else {
      // Only forms the catalogue has, so that most fields have an answer.
      for (size_t i = 0; i < target.size(); ++i)
        for (const TestFertiliser& fertiliser : catalogue)
          if (fertiliser.content[i] > 0 && draw.chance(50)) target[i] = draw.between(10, 150);
    }
    for (int& units : target) units = units > 999 ? 999 : units;
    if (*std::max_element(target.begin(), target.end()) == 0) target[size_t(draw.between(0, 6))] = 0;
    addField(question, "Campo " + std::to_string(f + 1), draw.between(1, shape.mostHectareCents) / 100.0, target);
  }
  static const double bags[] = {25, 50, 500, 600};
  for (int n = 1; n <= count; ++n) {
    FertiliserPack& pack = question.packs[size_t(n)];
    const bool loose = !shape.everyOneBagged && draw.chance(20);
    pack.bagKg = loose ? 0.0 : bags[draw.between(0, shape.smallBags ? 1 : 3)];
    if (draw.chance(25)) pack.stockKg = draw.between(0, 40000) / 100.0;
  }
  return question;
}
