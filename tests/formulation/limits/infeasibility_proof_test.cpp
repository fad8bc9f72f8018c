// A proof of no answer holds only where no dose within its bounds comes
// within the library's tolerance of the rows' bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/limits/infeasibility_proof.h"

namespace {

// One fertiliser of 10 units of quick nitrogen per quintal, at most `most`
// Ql, asked for exactly 30 units.
BoundedModel oneFertiliser(double most) {
  BoundedModel model;
  model.candidateCount = 1;
  model.cost[1] = 40.0;
  model.content[1][NutrientForm::nQuick] = 10.0;
  model.bounds[1].upper = most;
  for (NutrientForm form : nutrientForms) model.rowLower[form] = model.rowUpper[form] = 0.0;
  model.rowLower[NutrientForm::nQuick] = model.rowUpper[NutrientForm::nQuick] = 30.0;
  return model;
}

TEST(InfeasibilityProof, HoldsOnlyBeyondTheLibrarysTolerance) {
  RowMultipliers nitrogen{};
  nitrogen[NutrientForm::nQuick] = 1.0;
  RowMultipliers otherForm{};
  otherForm[NutrientForm::kChloride] = 1.0;
  RowMultipliers noNumber{};
  noNumber[NutrientForm::nQuick] = std::nan("");
  const struct {
    double most;
    RowMultipliers y;
    bool proves;
  } cases[] = {
      {2.0, nitrogen, true},         // 20 units at most
      {3.0, nitrogen, false},        // 30 units fit
      {unlimited, nitrogen, false},  // no most dose: any supply fits
      {2.9999999, nitrogen, false},  // 1e-6 units short: within tolerance
      {2.0, otherForm, false},       // a row the shortfall is not in
      {2.0, noNumber, false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.most);
    EXPECT_EQ(provesNoAnswer(oneFertiliser(one.most), one.y), one.proves);
  }
  // The proof's sign does not matter.
  RowMultipliers negated = nitrogen;
  negated[NutrientForm::nQuick] = -1.0;
  EXPECT_TRUE(provesNoAnswer(oneFertiliser(2.0), negated));
}

}  // namespace
