/*
 * Plans a farm's purchase in two stages: each field is answered alone per hectare, which fixes its
 * pass, and then all the fields are solved together in whole bags. planFarm turns the joint answer
 * into field plans and purchase lines, has farmPlanProblem check them, and only then solves again
 * for the costs it offers as comparison. A field without an answer, a joint programme that is not
 * optimal or a failed check ends the work early, leaving the plan filled only up to that point.
 */
#include "formulation/farm/farm_plan.h"

#include <cmath>

#include "formulation/farm/farm_check.h"
#include "formulation/farm/rounded_up_fields.h"

namespace {

// A dose the library leaves at a few units of its last bit is none.
constexpr double kNoDose = 1e-9;

// A loose fertiliser has a bagKg of 0, which drops the bags term. Bags are not rounded here, so
// the same sum serves the run that buys fractions of a bag.
double purchaseCost(const FarmQuestion& question, const FarmModelAnswer& answer) {
  double cost = 0.0;
  for (int c = 1; c <= question.candidates.candidateCount; ++c) {
    const double bagKg = question.packs[size_t(question.numbers[size_t(c)])].bagKg;
    cost += costOfKg(question.candidates, c, answer.bags[size_t(c)] * bagKg + answer.looseKg[size_t(c)]);
  }
  return cost;
}

// Takes the doses from plan.fields, so these must be complete for every field before the call.
// With 1200 kg spread, 300 in stock and 2 bags of 500, it records 300 used from the stock, 1000
// bought and 100 left over.
PurchaseLine purchaseOf(const FarmQuestion& question, const FarmPlan& plan, const FarmModelAnswer& answer, int c) {
  PurchaseLine line;
  line.candidate = c;
  line.number = question.numbers[size_t(c)];
  const FertiliserPack& pack = question.packs[size_t(line.number)];
  for (size_t f = 0; f < question.fields.size(); ++f)
    line.spreadKg += 100.0 * question.fields[f].hectares * plan.fields[f].dose[size_t(c)];
  line.stockUsedKg = std::fmin(pack.stockKg, line.spreadKg);
  if (pack.bagKg > 0) {
    line.bagKg = pack.bagKg;
    // The library returns its whole numbers as doubles, so the count is rounded to the nearest
    // rather than truncated, which could lose a bag.
    line.bags = std::llround(answer.bags[size_t(c)]);
    line.boughtKg = static_cast<double>(line.bags) * pack.bagKg;
  } else {
    // Worked out from the doses kept in the plan, not from answer.looseKg, so that purchase and
    // spread agree after tiny doses are cleared.
    line.boughtKg = line.spreadKg - line.stockUsedKg;
  }
  line.cost = costOfKg(question.candidates, c, line.boughtKg);
  line.leftoverKg = std::fmax(0.0, line.boughtKg + pack.stockKg - line.spreadKg);
  return line;
}

// A field's own answer per hectare: the program's two passes, or within
// the field's limits when it has any.
FieldPlan perHectareOf(const FarmQuestion& question, const FarmField& field) {
  FormulationProblem problem = question.candidates;
  problem.target = field.target;
  FieldPlan plan;
  if (field.limits.empty()) {
    plan.perHectare = solveLeastCost(problem);
    plan.pass = plan.perHectare.pass;
    return plan;
  }
  plan.limited = true;
  plan.withinLimits = solveWithLimits(problem, question.numbers, field.limits);
  plan.pass = plan.withinLimits.pass;
  // The limited answer is copied into the same structure as an unlimited one, so planFarm reads
  // outcome and pass in one place for both.
  SolveResult& shown = plan.perHectare;
  shown.outcome = plan.withinLimits.outcome;
  shown.pass = plan.withinLimits.pass;
  shown.candidateCount = problem.candidateCount;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    shown.catalogueNumber[size_t(c)] = question.numbers[size_t(c)];
    shown.shownQuantity[size_t(c)] = static_cast<float>(plan.withinLimits.dose[size_t(c)]);
  }
  shown.shownTotal = static_cast<float>(plan.withinLimits.total);
  return plan;
}

// The cheapest purchase of each field bought on its own, in whole bags
// and without the store; -1 when one has none.
double perFieldBagsCost(const FarmQuestion& question, const std::vector<int>& passes, double& librarySeconds) {
  double cost = 0.0;
  for (size_t f = 0; f < question.fields.size(); ++f) {
    const FarmModelAnswer alone = solveFarmModel(question, {{int(f)}, {passes[f]}, true, false});
    // Added before the status is tested, so the time of a failed solve is counted too.
    librarySeconds += alone.librarySeconds;
    if (alone.status != FarmModelStatus::Optimal) return -1.0;
    cost += purchaseCost(question, alone);
  }
  return cost;
}

}  // namespace

FarmPlan planFarm(const FarmQuestion& question) {
  FarmPlan plan;
  FarmModelSettings settings;
  std::vector<FieldPlan> own;
  std::vector<SolveResult> perHectare;
  // Every field needs its own answer first, because its pass goes into the joint settings. own,
  // perHectare and the settings' lists stay in the order of the question's fields.
  for (size_t f = 0; f < question.fields.size(); ++f) {
    own.push_back(perHectareOf(question, question.fields[f]));
    const SolveResult& result = own.back().perHectare;
    if (result.outcome != SolveOutcome::Optimal) {
      plan.outcome = FarmOutcome::FieldWithoutAnswer;
      plan.fieldWithoutAnswer = static_cast<int>(f);
      plan.fieldOutcome = result.outcome;
      return plan;
    }
    perHectare.push_back(result);
    settings.fields.push_back(static_cast<int>(f));
    settings.passes.push_back(result.pass);
  }

  const FarmModelAnswer whole = solveFarmModel(question, settings);
  plan.librarySeconds += whole.librarySeconds;
  if (whole.status != FarmModelStatus::Optimal) return plan;
  for (size_t f = 0; f < question.fields.size(); ++f) {
    FieldPlan field = own[f];
    field.dose = whole.dose[f];
    // Clearing must come before the purchase lines are made: a leftover dose of 1e-12 would make
    // spreadKg positive and list a fertiliser nobody spreads.
    for (double& dose : field.dose)
      if (dose < kNoDose) dose = 0.0;
    plan.fields.push_back(field);
  }
  for (int c = 1; c <= question.candidates.candidateCount; ++c) {
    PurchaseLine line = purchaseOf(question, plan, whole, c);
    // A fertiliser bought but not spread still gets its line, so that its cost enters the total.
    if (line.spreadKg > 0 || line.boughtKg > 0) {
      plan.cost += line.cost;
      plan.purchases.push_back(line);
    }
  }
  // Runs once the fields, the lines and the total are all in place, since it compares them with
  // one another.
  plan.why = farmPlanProblem(question, plan);
  if (!plan.why.empty()) {
    plan.outcome = FarmOutcome::FailedCheck;
    return plan;
  }

  FarmModelSettings fractions = settings;
  fractions.wholeBags = false;
  const FarmModelAnswer free = solveFarmModel(question, fractions);
  plan.librarySeconds += free.librarySeconds;
  // A cost of -1 marks a comparison that could not be found; it does not stop the plan from being
  // Planned.
  plan.freeDosesCost = free.status == FarmModelStatus::Optimal ? purchaseCost(question, free) : -1.0;
  plan.perFieldBagsCost = perFieldBagsCost(question, settings.passes, plan.librarySeconds);
  plan.roundedUpCost = roundedUpFieldsCost(question, perHectare);
  plan.outcome = FarmOutcome::Planned;
  return plan;
}
