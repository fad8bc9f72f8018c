// The order of the entry lines on a generated 95-fertiliser catalogue with
// an exact answer and nitrogen forms asked at 0: the fertilisers that really
// enter just below a price come first, those kept out by a form asked at 0
// after them; the first one checked by re-pricing it a little below and a
// little above its entry price.
#include <gtest/gtest.h>

#include "formulation/explain_answer.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr int kCatalogueSize = 95;
constexpr uint32_t kSeed = 1;

// 95 products from the grades at their own prices; the targets are whole
// quintals of three of them that bring neither quick nor medium nitrogen,
// so the answer is exact and every product with those forms is kept out.
FormulationProblem catalogueOf(uint32_t seed) {
  random_problems::Draw draw(seed);
  FormulationProblem problem;
  problem.candidateCount = kCatalogueSize;
  for (int c = 1; c <= kCatalogueSize; ++c) {
    const random_problems::Grade& grade = random_problems::grades[draw.between(0, random_problems::gradeCount - 1)];
    problem.candidates[size_t(c)] = {random_problems::paddedName(grade.name), grade.content,
                                     grade.cost * float(draw.between(85, 115)) / 100.0f, c};
  }
  for (int made = 0; made < 3;) {
    const CandidateFertiliser& product = problem.candidates[size_t(draw.between(1, kCatalogueSize))];
    if (product.content[NutrientForm::nQuick] != 0 || product.content[NutrientForm::nMedium] != 0) continue;
    const int quintals = draw.between(1, 4);
    for (NutrientForm form : nutrientForms)
      problem.target[form] = int16_t(problem.target[form] + quintals * product.content[form]);
    ++made;
  }
  random_problems::setTargetTexts(problem);
  return problem;
}

bool usedAt(FormulationProblem problem, int candidate, double price) {
  problem.candidates[size_t(candidate)].costPerQuintal = float(price);
  const SolveResult result = solveLeastCost(problem);
  EXPECT_EQ(result.outcome, SolveOutcome::Optimal);
  return result.shownQuantity[size_t(candidate)] > 0.0f;
}

TEST(EntryOrder, PricedEntriesBeforeThoseAFormAskedAtZeroKeepsOut) {
  const FormulationProblem problem = catalogueOf(kSeed);
  const SolveResult result = solveLeastCost(problem);
  ASSERT_EQ(result.outcome, SolveOutcome::Optimal);
  ASSERT_EQ(result.pass, 1);
  const AnswerExplanation explanation = explainAnswer(problem, result);
  ASSERT_GE(explanation.entries.size(), 4u);
  bool pastThePriced = false;
  int formNotAsked = 0;
  for (const EntryPrice& entry : explanation.entries) {
    if (entry.kind != EntryKind::BelowPrice) pastThePriced = true;
    EXPECT_FALSE(pastThePriced && entry.kind == EntryKind::BelowPrice) << "candidate " << entry.candidate;
    formNotAsked += entry.kind == EntryKind::FormNotAsked;
  }
  EXPECT_GT(formNotAsked, 0);
  const EntryPrice& first = explanation.entries.front();
  ASSERT_EQ(first.kind, EntryKind::BelowPrice);
  // Pinned: the product at 21.36 that enters below 20.88.
  EXPECT_EQ(first.candidate, 36);
  EXPECT_NEAR(first.price, 20.88, 1e-4);
  const double price = double(problem.candidates[size_t(first.candidate)].costPerQuintal);
  EXPECT_LT(first.price, price);
  EXPECT_TRUE(usedAt(problem, first.candidate, first.price - 0.1));
  EXPECT_FALSE(usedAt(problem, first.candidate, first.price + 0.1));
}

}  // namespace
