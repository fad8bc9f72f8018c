// Seeded random least-cost problems, shared by the cross-check test and the
// benchmark.  The same seed gives the same problem on every platform: only
// the raw output of std::mt19937 is used, never a library distribution.
//
// Realistic problems draw catalogues from common fertiliser grades, their N
// split between quick (nitrate), medium (ammoniacal, ureic) and slow
// (organic) forms and their P between medium (water-soluble) and slow, with
// costs per quintal near market prices and targets a hectare might need.
// Harder problems stress the method: contents 0..99, duplicate and
// all-zero columns, negative targets and negative costs.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "formulation/formulation_problem.h"

namespace random_problems {

struct Grade {
  const char* name;
  std::array<int16_t, 8> content;  // indexed 1..7
  float cost;                      // typical cost per quintal
};

// content: unused index 0, then NQ NM NL PM PL KC KS
inline const Grade grades[] = {
    {"Urea 46",                  {0,  0, 46,  0,  0,  0,  0,  0}, 62.0f},
    {"Nitrato ammonico 34",      {0, 17, 17,  0,  0,  0,  0,  0}, 55.0f},
    {"Nitrato ammonico 27",      {0, 14, 13,  0,  0,  0,  0,  0}, 44.0f},
    {"Nitrato di calcio 15.5",   {0, 14,  1,  0,  0,  0,  0,  0}, 48.0f},
    {"Solfato ammonico 21",      {0,  0, 21,  0,  0,  0,  0,  0}, 32.0f},
    {"Fosfato biammonico 18-46", {0,  0, 18,  0, 46,  0,  0,  0}, 78.0f},
    {"Fosfato monoammon. 11-52", {0,  0, 11,  0, 50,  2,  0,  0}, 82.0f},
    {"Perfosfato semplice 19",   {0,  0,  0,  0, 17,  2,  0,  0}, 24.0f},
    {"Perfosfato triplo 46",     {0,  0,  0,  0, 42,  4,  0,  0}, 58.0f},
    {"Fosforite 26",             {0,  0,  0,  0,  0, 26,  0,  0}, 20.0f},
    {"Cloruro potassico 60",     {0,  0,  0,  0,  0,  0, 60,  0}, 52.0f},
    {"Solfato potassico 50",     {0,  0,  0,  0,  0,  0,  0, 50}, 75.0f},
    {"Nitrato potassico 13-46",  {0, 13,  0,  0,  0,  0,  0, 46}, 120.0f},
    {"NPK 15-15-15",             {0,  6,  9,  0, 12,  3, 15,  0}, 60.0f},
    {"NPK 20-10-10",             {0,  8, 12,  0,  8,  2, 10,  0}, 58.0f},
    {"NPK 12-12-17",             {0,  5,  7,  0, 10,  2,  0, 17}, 66.0f},
    {"NPK 8-24-24",              {0,  3,  5,  0, 20,  4, 24,  0}, 64.0f},
    {"NP 20-20",                 {0, 10, 10,  0, 15,  5,  0,  0}, 62.0f},
    {"Organo-minerale 6-12",     {0,  0,  2,  4,  8,  4,  0,  0}, 38.0f},
    {"Cornunghia 13",            {0,  0,  0, 13,  0,  0,  0,  0}, 70.0f},
    {"Sangue secco 12",          {0,  0,  0, 12,  0,  0,  0,  0}, 85.0f},
    {"Pollina 4-3-2",            {0,  0,  1,  3,  1,  2,  0,  2}, 12.0f},
    {"Letame 2-1-2",             {0,  0,  0,  2,  0,  1,  0,  2}, 4.0f},
};
inline constexpr int gradeCount = sizeof(grades) / sizeof(grades[0]);

class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // A whole number in [low, high].
  int between(int low, int high) {
    return low + int(uint64_t(engine_()) * uint64_t(high - low + 1) >> 32);
  }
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
  for (int i = 1; i <= nutrientRowCount; ++i) problem.targetText[i] = std::to_string(problem.target[i]);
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
      for (int i = 1; i <= nutrientRowCount; ++i)
        if (candidate.content[i] > 2) candidate.content[i] = int16_t(candidate.content[i] + draw.between(-1, 1));
    }
    const int cents = int(grade.cost * 100.0f) * draw.between(85, 115) / 100;
    candidate.costPerQuintal = float(double(cents) / 100.0);
  }
  if (draw.chance(35)) {
    for (int used = draw.between(1, 3); used > 0; --used) {
      const CandidateFertiliser& candidate = problem.candidates[draw.between(1, problem.candidateCount)];
      const int quintals = draw.between(1, 4);
      for (int i = 1; i <= nutrientRowCount; ++i)
        problem.target[i] = clampTarget(problem.target[i] + candidate.content[i] * quintals);
    }
  } else {
    const int nitrogen = draw.between(0, 100);
    // N split between the three forms, some of them left at zero.
    int left = nitrogen;
    for (int i = 1; i <= 3; ++i) {
      const int share = i == 3 ? left : (draw.chance(50) ? 0 : draw.between(0, left));
      problem.target[i] = int16_t(share);
      left -= share;
    }
    problem.target[4] = int16_t(draw.chance(50) ? 0 : draw.between(0, 80));
    problem.target[5] = int16_t(draw.chance(70) ? 0 : draw.between(0, 30));
    problem.target[6] = int16_t(draw.chance(50) ? 0 : draw.between(0, 120));
    problem.target[7] = int16_t(draw.chance(60) ? 0 : draw.between(0, 80));
  }
  setTargetTexts(problem);
  return problem;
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
    CandidateFertiliser& candidate = problem.candidates[c];
    candidate.name = paddedName("Prova");
    if (c > 1 && draw.chance(20)) {
      candidate = problem.candidates[draw.between(1, c - 1)];
      continue;
    }
    if (!draw.chance(5)) {
      for (int i = 1; i <= nutrientRowCount; ++i)
        candidate.content[i] = int16_t(draw.chance(50) ? 0 : draw.between(0, 99));
    }
    candidate.costPerQuintal = float(draw.between(negativeCosts ? -50 : 0, 200)) + float(draw.between(0, 99)) / 100.0f;
  }
  for (int i = 1; i <= nutrientRowCount; ++i)
    problem.target[i] = int16_t(draw.chance(40) ? 0 : draw.between(-50, 300));
  if (problem.candidateCount > 0 && draw.chance(30)) {
    problem.target.fill(0);
    for (int used = draw.between(1, 4); used > 0; --used) {
      const CandidateFertiliser& candidate = problem.candidates[draw.between(1, problem.candidateCount)];
      const int quintals = draw.between(1, 3);
      for (int i = 1; i <= nutrientRowCount; ++i)
        problem.target[i] = clampTarget(problem.target[i] + candidate.content[i] * quintals);
    }
  }
  setTargetTexts(problem);
  return problem;
}

}  // namespace random_problems
