// The farm's plan: each field's pass decided by the per-hectare solver, then
// the purchase for all fields at once in whole bags, checked from the
// original data, with the figures that show what the bags cost: the same
// plan with bags in fractions, each field bought on its own, and each
// field's per-hectare answer rounded up to whole bags.
#pragma once

#include <string>
#include <vector>

#include "formulation/farm/farm_model.h"
#include "formulation/limits/limited_solver.h"
#include "formulation/simplex_solver.h"

struct FieldPlan {
  int pass = 0;            // 1 targets met exactly, 2 as minimums
  CandidateValues dose{};  // Ql/ha of each candidate
  SolveResult perHectare;  // the field's own answer per hectare, which decided its pass
  // A field with limits: its answer per hectare within them, which decided
  // its pass; perHectare then holds only its doses and pass.
  bool limited = false;
  LimitedAnswer withinLimits;
};

// One fertiliser the plan spreads or buys.
struct PurchaseLine {
  int candidate = 0;
  int number = 0;         // in the catalogue
  double bagKg = 0.0;     // 0: loose
  long long bags = 0;     // whole bags bought; 0 when loose
  double boughtKg = 0.0;  // bags x size, or the loose kg
  double cost = 0.0;      // of what is bought
  double spreadKg = 0.0;  // on all the fields together
  double stockUsedKg = 0.0;
  double leftoverKg = 0.0;  // in the store after spreading: bought + stock - spread
};

enum class FarmOutcome {
  Planned,
  FieldWithoutAnswer,  // a field's targets cannot be met even as minimums, or not reliably
  NoPlan,              // the purchase's model has no answer (a negative price, or the library gave up)
  FailedCheck,         // the library's plan does not hold against the original data
};

struct FarmPlan {
  FarmOutcome outcome = FarmOutcome::NoPlan;
  int fieldWithoutAnswer = -1;                        // its index, for FieldWithoutAnswer
  SolveOutcome fieldOutcome = SolveOutcome::Optimal;  // that field's per-hectare outcome
  std::string why;                                    // FailedCheck: what does not hold
  std::vector<FieldPlan> fields;                      // in the order of the question's fields
  std::vector<PurchaseLine> purchases;                // in candidate order
  double cost = 0.0;                                  // the whole-bag plan
  double freeDosesCost = 0.0;                         // the same plan with bags in fractions
  double perFieldBagsCost = 0.0;                      // each field bought on its own in whole bags, no stock
  double roundedUpCost = 0.0;                         // each field's own answer rounded up to whole bags, no stock
  double librarySeconds = 0.0;                        // spent inside GLPK
};

FarmPlan planFarm(const FarmQuestion& question);

// Kg held in the bags and the store beyond what is spread is the store's;
// a shortfall smaller than this is the rounding of doubles.
constexpr double kKgTolerance = 1e-6;
