// The farm's plan on questions whose figures are known: the README's maize
// fields in 25 and 50 kg bags, a store that covers a fertiliser, a field
// without exact answer, a fertiliser sold loose.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/farm/farm_check.h"
#include "formulation/farm/farm_plan.h"
#include "tests/formulation/farm/farm_question.h"

namespace {

// Dividing a whole number of cents by 100 gives the same double as the literal with two decimals,
// so the tests can compare amounts with EXPECT_EQ.
double cents(double euro) { return std::round(euro * 100.0) / 100.0; }

// The pointer looks into the plan's own purchases, so the plan must outlive it. A null result
// means that the plan has no line for that fertiliser.
const PurchaseLine* purchaseOf(const FarmPlan& plan, int number) {
  for (const PurchaseLine& line : plan.purchases)
    if (line.number == number) return &line;
  return nullptr;
}

// Costs in euro for one bag size. Each row rises from left to right, and freeDoses is the same in
// both rows because it does not depend on the bags.
struct MaizeFigures {
  double bagKg, freeDoses, wholeBags, perField, roundedUp;
};

class MaizeFarm : public ::testing::TestWithParam<MaizeFigures> {};

TEST_P(MaizeFarm, GivesItsFourFigures) {
  const MaizeFigures figures = GetParam();
  const FarmQuestion question = maizeFarm(figures.bagKg);
  const FarmPlan plan = planFarm(question);
  ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << plan.why;
  EXPECT_EQ(cents(plan.freeDosesCost), figures.freeDoses);
  EXPECT_EQ(cents(plan.cost), figures.wholeBags);
  EXPECT_EQ(cents(plan.perFieldBagsCost), figures.perField);
  EXPECT_EQ(cents(plan.roundedUpCost), figures.roundedUp);
  EXPECT_EQ(farmPlanProblem(question, plan), "");
  // Pass 2 is the plan with the targets as minimums; these targets have no exact answer.
  for (const FieldPlan& field : plan.fields) EXPECT_EQ(field.pass, 2);
  for (const PurchaseLine& line : plan.purchases) {
    EXPECT_EQ(line.boughtKg, static_cast<double>(line.bags) * figures.bagKg);
    // The margin of 1e-6 kg absorbs the rounding of the doses when the bags are just enough.
    EXPECT_GE(line.boughtKg + 1e-6, line.spreadKg);
    EXPECT_NEAR(line.leftoverKg, line.boughtKg - line.spreadKg, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Bags, MaizeFarm,
                         ::testing::Values(MaizeFigures{25, 3888.73, 3901.75, 3967.50, 4050.75},
                                           MaizeFigures{50, 3888.73, 3917.00, 4061.00, 4190.50}));

TEST(FarmPlan, StockCoveringAFertiliserBuysNoBag) {
  FarmQuestion question = maizeFarm(25);
  question.packs[5].stockKg = 2000;  // potassium chloride: 2 Ql/ha on 6.2 ha is 1240 kg
  const FarmPlan plan = planFarm(question);
  ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << plan.why;
  const PurchaseLine* chloride = purchaseOf(plan, 5);
  ASSERT_NE(chloride, nullptr);
  EXPECT_EQ(chloride->bags, 0);
  EXPECT_EQ(chloride->cost, 0.0);
  EXPECT_NEAR(chloride->spreadKg, 1240.0, 1e-6);
  EXPECT_NEAR(chloride->stockUsedKg, 1240.0, 1e-6);
  EXPECT_NEAR(chloride->leftoverKg, 760.0, 1e-6);
  // The store's chloride is free: the plan costs what the bags without it cost.
  EXPECT_EQ(cents(plan.cost), cents(planFarm(maizeFarm(25)).cost - 50 * 12.5));
}

TEST(FarmPlan, FieldWithoutExactAnswerIsPlannedAsMinimums) {
  FarmQuestion question = farmQuestion(maizeCatalogue());
  addField(question, "Esatto", 1.00, {0, 0, 92, 0, 0, 0, 0});  // urea alone: 2 Ql
  addField(question, "Minimi", 1.00, kMaizeTargets);
  for (int n = 1; n <= 7; ++n) question.packs[size_t(n)].bagKg = 50;
  const FarmPlan plan = planFarm(question);
  ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << plan.why;
  EXPECT_EQ(plan.fields[0].pass, 1);
  EXPECT_EQ(plan.fields[1].pass, 2);
  // Doses are in quintals per hectare and indexed by candidate from 1: 92 units over urea's 46 per
  // quintal make 2.
  EXPECT_NEAR(plan.fields[0].dose[1], 2.0, 1e-9);
}

TEST(FarmPlan, LooseFertiliserIsBoughtAsSpreadLessTheStock) {
  FarmQuestion question = maizeFarm(25);
  // A bag of 0 kg marks a fertiliser sold loose, by the kilogram.
  question.packs[1] = {0.0, 100.0};  // urea loose, 100 kg in the store
  const FarmPlan plan = planFarm(question);
  ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << plan.why;
  const PurchaseLine* urea = purchaseOf(plan, 1);
  ASSERT_NE(urea, nullptr);
  EXPECT_EQ(urea->bags, 0);
  EXPECT_EQ(urea->bagKg, 0.0);
  // Urea alone brings this form: 100 / 46 quintals on each of 6.2 hectares is about 1347.8 kg. The
  // store gives 100, so about 1247.8 kg are bought, at 0.6 euro each.
  EXPECT_NEAR(urea->spreadKg, 100.0 / 46.0 * 620.0, 1e-6);
  EXPECT_NEAR(urea->boughtKg, urea->spreadKg - 100.0, 1e-6);
  EXPECT_NEAR(urea->cost, urea->boughtKg * 0.6, 1e-9);
  EXPECT_EQ(urea->leftoverKg, 0.0);
}

TEST(FarmPlan, FieldWithNoAnswerNamesIt) {
  FarmQuestion question = maizeFarm(25);
  // No grade of the catalogue holds the fifth form, so 20 units cannot be reached even as a
  // minimum. The field is the fourth, which is index 3 in the plan.
  addField(question, "Fosforo lento", 1.00, {0, 0, 0, 0, 20, 0, 0});
  const FarmPlan plan = planFarm(question);
  EXPECT_EQ(plan.outcome, FarmOutcome::FieldWithoutAnswer);
  EXPECT_EQ(plan.fieldWithoutAnswer, 3);
  EXPECT_EQ(plan.fieldOutcome, SolveOutcome::Infeasible);
}

}  // namespace
