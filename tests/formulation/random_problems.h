// Seeded random least-cost problems, shared by the cross-check test and the
// benchmark.  The same seed gives the same problem on every platform: only
// the raw output of std::mt19937 is used, never a library distribution.
//
// Realistic problems draw catalogues from common fertiliser grades, their N
// split between quick (nitrate), medium (ammoniacal, ureic) and slow
// (organic) forms and their P between medium (water-soluble) and slow, with
// costs per quintal near market prices and targets a hectare might need.
// Harder problems stress the method: contents 0..99, duplicate and
// all-zero columns, negative targets and negative costs; the hard,
// negative-target and hundred-candidate sets do so one trait at a time.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "formulation/formulation_problem.h"

namespace random_problems {

struct Grade {
  const char* name;
  PerNutrientForm<int16_t> content;
  float cost;  // typical cost per quintal
};

// content: NQ NM NL PM PL KC KS
// A table, its columns aligned.
// clang-format off
inline const Grade grades[] = {
    {"Urea 46",                  {{ 0, 46,  0,  0,  0,  0,  0}}, 62.0f},
    {"Nitrato ammonico 34",      {{17, 17,  0,  0,  0,  0,  0}}, 55.0f},
    {"Nitrato ammonico 27",      {{14, 13,  0,  0,  0,  0,  0}}, 44.0f},
    {"Nitrato di calcio 15.5",   {{14,  1,  0,  0,  0,  0,  0}}, 48.0f},
    {"Solfato ammonico 21",      {{ 0, 21,  0,  0,  0,  0,  0}}, 32.0f},
    {"Fosfato biammonico 18-46", {{ 0, 18,  0, 46,  0,  0,  0}}, 78.0f},
    {"Fosfato monoammon. 11-52", {{ 0, 11,  0, 50,  2,  0,  0}}, 82.0f},
    {"Perfosfato semplice 19",   {{ 0,  0,  0, 17,  2,  0,  0}}, 24.0f},
    {"Perfosfato triplo 46",     {{ 0,  0,  0, 42,  4,  0,  0}}, 58.0f},
    {"Fosforite 26",             {{ 0,  0,  0,  0, 26,  0,  0}}, 20.0f},
    {"Cloruro potassico 60",     {{ 0,  0,  0,  0,  0, 60,  0}}, 52.0f},
    {"Solfato potassico 50",     {{ 0,  0,  0,  0,  0,  0, 50}}, 75.0f},
    {"Nitrato potassico 13-46",  {{13,  0,  0,  0,  0,  0, 46}}, 120.0f},
    {"NPK 15-15-15",             {{ 6,  9,  0, 12,  3, 15,  0}}, 60.0f},
    {"NPK 20-10-10",             {{ 8, 12,  0,  8,  2, 10,  0}}, 58.0f},
    {"NPK 12-12-17",             {{ 5,  7,  0, 10,  2,  0, 17}}, 66.0f},
    {"NPK 8-24-24",              {{ 3,  5,  0, 20,  4, 24,  0}}, 64.0f},
    {"NP 20-20",                 {{10, 10,  0, 15,  5,  0,  0}}, 62.0f},
    {"Organo-minerale 6-12",     {{ 0,  2,  4,  8,  4,  0,  0}}, 38.0f},
    {"Cornunghia 13",            {{ 0,  0, 13,  0,  0,  0,  0}}, 70.0f},
    {"Sangue secco 12",          {{ 0,  0, 12,  0,  0,  0,  0}}, 85.0f},
    {"Pollina 4-3-2",            {{ 0,  1,  3,  1,  2,  0,  2}}, 12.0f},
    {"Letame 2-1-2",             {{ 0,  0,  2,  0,  1,  0,  2}}, 4.0f},
};
// clang-format on
inline constexpr int gradeCount = sizeof(grades) / sizeof(grades[0]);

class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // A whole number in [low, high].
  int between(int low, int high) { return low + int(uint64_t(engine_()) * uint64_t(high - low + 1) >> 32); }
  bool chance(int percent) { return between(1, 100) <= percent; }

 private:
  std::mt19937 engine_;
};

inline std::string paddedName(const char* text) {
  std::string name(text);
  name.resize(20, ' ');
  return name;
}

inline void setTargetTexts(FormulationProblem& problem) {
  for (NutrientForm form : nutrientForms) problem.targetText[form] = std::to_string(problem.target[form]);
}

inline int16_t clampTarget(int value) { return int16_t(value > 999 ? 999 : value); }

// A catalogue of 1..30 products drawn from the grades (a product may appear
// more than once, from different makers, with its contents shifted by a unit
// here and there and its own price), and targets either drawn freely (mostly
// met only as minimums) or made from a few products in whole quintals (met
// exactly).
inline FormulationProblem realisticProblem(uint32_t seed) {
  Draw draw(seed);
  FormulationProblem problem;
  problem.candidateCount = draw.between(1, 30);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const Grade& grade = grades[draw.between(0, gradeCount - 1)];
    CandidateFertiliser& candidate = problem.candidates[c];
    candidate.name = paddedName(grade.name);
    candidate.content = grade.content;
    if (draw.chance(25)) {
      for (int16_t& content : candidate.content)
        if (content > 2) content = int16_t(content + draw.between(-1, 1));
    }
    const int cents = int(grade.cost * 100.0f) * draw.between(85, 115) / 100;
    problem.candidates[c].costPerQuintal = float(double(cents) / 100.0);
  }
  if (draw.chance(35)) {
    for (int used = draw.between(1, 3); used > 0; --used) {
      const CandidateFertiliser& candidate = problem.candidates[draw.between(1, problem.candidateCount)];
      const int quintals = draw.between(1, 4);
      for (NutrientForm form : nutrientForms)
        problem.target[form] = clampTarget(problem.target[form] + candidate.content[form] * quintals);
    }
  } else {
    const int nitrogen = draw.between(0, 100);
    // N split between the three forms, some of them left at zero.
    int left = nitrogen;
    for (NutrientForm form : {NutrientForm::nQuick, NutrientForm::nMedium, NutrientForm::nSlow}) {
      const int share = form == NutrientForm::nSlow ? left : (draw.chance(50) ? 0 : draw.between(0, left));
      problem.target[form] = int16_t(share);
      left -= share;
    }
    problem.target[NutrientForm::pMedium] = int16_t(draw.chance(50) ? 0 : draw.between(0, 80));
    problem.target[NutrientForm::pSlow] = int16_t(draw.chance(70) ? 0 : draw.between(0, 30));
    problem.target[NutrientForm::kChloride] = int16_t(draw.chance(50) ? 0 : draw.between(0, 120));
    problem.target[NutrientForm::kSulphate] = int16_t(draw.chance(60) ? 0 : draw.between(0, 80));
  }
  setTargetTexts(problem);
  return problem;
}

// A full catalogue of `count` products drawn from the grades, each priced
// within 15 % of its grade, and targets a hectare might need, mostly met
// only as minimums.
inline FormulationProblem gradeCatalogue(uint32_t seed, int count) {
  Draw draw(seed);
  FormulationProblem problem;
  problem.candidateCount = count;
  for (int c = 1; c <= count; ++c) {
    const Grade& grade = grades[draw.between(0, gradeCount - 1)];
    problem.candidates[size_t(c)] = {paddedName(grade.name), grade.content,
                                     grade.cost * float(draw.between(85, 115)) / 100.0f};
  }
  const int lowest[] = {0, 20, 0, 20, 0, 0, 0}, highest[] = {60, 100, 40, 90, 0, 120, 60};
  for (int f = 0; f < nutrientFormCount; ++f)
    problem.target.byForm[size_t(f)] = int16_t(draw.between(lowest[f], highest[f]));
  setTargetTexts(problem);
  return problem;
}

// Candidate c of a made-up catalogue: with `copyPercent` chance a copy of an
// earlier one, cost included (false); otherwise contents 0..99, half of them
// 0, or in one case in twenty none at all, its cost left to the caller (true).
inline bool drawContents(Draw& draw, FormulationProblem& problem, int c, int copyPercent) {
  CandidateFertiliser& candidate = problem.candidates[c];
  candidate.name = paddedName("Prova");
  if (c > 1 && draw.chance(copyPercent)) {
    candidate = problem.candidates[draw.between(1, c - 1)];
    return false;
  }
  if (!draw.chance(5)) {
    for (int16_t& content : candidate.content) content = int16_t(draw.chance(50) ? 0 : draw.between(0, 99));
  }
  return true;
}

// Up to 100 candidates with contents 0..99 (often sparse), copies of earlier
// columns, all-zero columns, targets from -50 to 300 with many zeros and
// made-up exact combinations, and in one problem of five some negative costs.
inline FormulationProblem harderProblem(uint32_t seed) {
  Draw draw(seed);
  FormulationProblem problem;
  problem.candidateCount = draw.chance(20) ? draw.between(60, 100) : draw.between(0, 20);
  const bool negativeCosts = draw.chance(20);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (!drawContents(draw, problem, c, 20)) continue;
    problem.candidates[c].costPerQuintal =
        float(draw.between(negativeCosts ? -50 : 0, 200)) + float(draw.between(0, 99)) / 100.0f;
  }
  for (int16_t& target : problem.target) target = int16_t(draw.chance(40) ? 0 : draw.between(-50, 300));
  if (problem.candidateCount > 0 && draw.chance(30)) {
    problem.target.fill(0);
    for (int used = draw.between(1, 4); used > 0; --used) {
      const CandidateFertiliser& candidate = problem.candidates[draw.between(1, problem.candidateCount)];
      const int quintals = draw.between(1, 3);
      for (NutrientForm form : nutrientForms)
        problem.target[form] = clampTarget(problem.target[form] + candidate.content[form] * quintals);
    }
  }
  setTargetTexts(problem);
  return problem;
}

// The three sets that stress the method without negative costs.  A catalogue
// of `count` products with contents 0..99 (half of them 0), one product in
// seven a copy of an earlier one, one in twenty empty; costs mostly up to
// 110.00, one in ten 0.00 and one in ten up to 99999.99.  Targets: in two
// problems of five a combination of 1..3 products in whole quintals (met
// exactly and degenerate), otherwise drawn freely with many zeros; then
// `negativeShare` percent of them replaced by a value below 0.
inline FormulationProblem stressProblem(Draw& draw, int count, int negativeShare) {
  FormulationProblem problem;
  problem.candidateCount = count;
  for (int c = 1; c <= count; ++c) {
    if (!drawContents(draw, problem, c, 15)) continue;
    const int cents = draw.chance(10) ? 0 : draw.chance(11) ? draw.between(0, 9999999) : draw.between(0, 11000);
    problem.candidates[c].costPerQuintal = float(double(cents) / 100.0);
  }
  if (draw.chance(40)) {
    for (int used = draw.between(1, 3); used > 0; --used) {
      const CandidateFertiliser& candidate = problem.candidates[draw.between(1, count)];
      const int quintals = draw.between(1, 10);
      for (NutrientForm form : nutrientForms)
        problem.target[form] = clampTarget(problem.target[form] + candidate.content[form] * quintals);
    }
  } else {
    for (int16_t& target : problem.target) target = int16_t(draw.chance(30) ? 0 : draw.between(0, 999));
  }
  if (negativeShare > 0) {
    for (int16_t& target : problem.target)
      if (draw.chance(negativeShare)) target = int16_t(draw.between(-99, -1));
  }
  setTargetTexts(problem);
  return problem;
}

// 1..12 candidates, targets of 0 or more.
inline FormulationProblem hardProblem(uint32_t seed) {
  Draw draw(seed);
  return stressProblem(draw, draw.between(1, 12), 0);
}

// 1..12 candidates, a third of the targets below 0 (the field allows -99).
inline FormulationProblem negativeTargetProblem(uint32_t seed) {
  Draw draw(seed);
  return stressProblem(draw, draw.between(1, 12), 33);
}

// A full catalogue: 100 candidates, one target in ten below 0.
inline FormulationProblem hundredCandidateProblem(uint32_t seed) {
  Draw draw(seed);
  return stressProblem(draw, maxCandidateCount, 10);
}

}  // namespace random_problems
