// The session's last per-hectare answer taken to one field: its quantities
// for the field's area, and the whole bags to buy of each fertiliser (what
// the store holds taken first), at what cost.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "formulation/farm/farm_data.h"

// One fertiliser of a per-hectare answer, as the results screen lists it.
struct AnsweredDose {
  int number = 0;    // in the catalogue
  std::string name;  // 20 characters, code page 437
  float quintalsPerHectare = 0.0f;
  float costPerQuintal = 0.0f;
};

// The last answer computed in this session, if any.
struct SessionAnswer {
  bool computed = false;
  std::vector<AnsweredDose> doses;
  std::array<bool, maxCandidateCount + 1> present{};  // the catalogue numbers it was computed from
};

struct AreaLine {
  AnsweredDose dose;
  double kg = 0.0;        // quintals per hectare x area x 100
  double bagKg = 0.0;     // 0: loose
  long long bags = 0;     // whole bags to buy
  double boughtKg = 0.0;  // bags x size, or the loose kg beyond the stock
  double stockUsedKg = 0.0;
  double cost = 0.0;  // of what is bought
};

// Each dose for `hectares`, the stock of `packs` used first, the rest
// bought in whole bags (or loose).
std::vector<AreaLine> areaPurchase(const std::vector<AnsweredDose>& doses, double hectares,
                                   const FertiliserPacks& packs);
