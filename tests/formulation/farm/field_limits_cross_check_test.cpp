// Plans whose fields carry limits on their doses against coinor-cbc: the
// same purchase written out on its own as an LP-format file, each field's
// dose bounds, form caps, over-run allowance, least dose when used and most
// number of fertilisers as cbc's own bounds, binaries and rows.  150 plans in
// ctest, 2,000 in the long mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "formulation/farm/farm_check.h"
#include "formulation/farm/farm_plan.h"
#include "tests/formulation/farm/cbc_optimum.h"
#include "tests/formulation/farm/random_farms.h"
#include "tests/support/temporary_folder.h"

namespace {

// No hectare's answer needs more than this of one fertiliser: the targets
// are at most 999 units and every content of a grade at least 1.
constexpr double kMostDose = 1000.0;

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One to three limits on a field, of every kind, drawn from what the
// field asks and what the catalogue holds.
MixLimits randomLimits(random_problems::Draw& draw, const FarmQuestion& question, const FarmField& field) {
  MixLimits limits;
  const int n = question.candidates.candidateCount;
  for (int k = draw.between(1, 3); k > 0; --k) {
    MixLimit limit;
    switch (draw.between(0, 5)) {
      case 0:
        limit = {LimitKind::DoseMaximum, draw.between(1, n), NutrientForm::nQuick, draw.between(20, 300) / 100.0};
        break;
      case 1: limit = {LimitKind::Exclusion, draw.between(1, n), NutrientForm::nQuick, 0.0}; break;
      case 2: {
        const auto form = static_cast<NutrientForm>(draw.between(0, nutrientFormCount - 1));
        limit = {LimitKind::FormCap, 0, form, std::ceil(field.target[form] * draw.between(100, 200) / 100.0)};
        break;
      }
      case 3: limit = {LimitKind::Overrun, 0, NutrientForm::nQuick, double(draw.between(0, 80))}; break;
      case 4: limit = {LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, draw.between(10, 150) / 100.0}; break;
      default: limit = {LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, double(draw.between(1, 3))};
    }
    bool taken = false;
    for (const MixLimit& earlier : limits.items) taken = taken || sameLimit(earlier, limit);
    if (!taken) limits.items.push_back(limit);
  }
  return limits;
}

// The purchase in CPLEX LP format: x_f_c the doses, b_c what is bought,
// u_f_c whether field f uses c when a least dose or a most number asks it.
std::string lpFormat(const FarmQuestion& question, const FarmPlan& plan) {
  const int n = question.candidates.candidateCount;
  std::ostringstream lp, bounds, binaries;
  lp << "Minimize\n obj:";
  for (int c = 1; c <= n; ++c) {
    const double bagKg = question.packs[size_t(c)].bagKg;
    const double price = question.candidates.candidates[size_t(c)].costPerQuintal;
    lp << " + " << number((bagKg > 0 ? bagKg : 1.0) * price / 100.0) << " b_" << c;
  }
  lp << "\nSubject To\n";
  for (size_t f = 0; f < question.fields.size(); ++f) {
    const FarmField& field = question.fields[f];
    const bool exact = plan.fields[f].pass == 1;
    double overrun = -1.0, whenUsed = 0.0, mostUsed = 0.0;
    PerNutrientForm<double> cap{};
    cap.fill(-1.0);
    std::vector<double> upper(size_t(n) + 1, -1.0);
    for (const MixLimit& limit : field.limits.items) {
      if (limit.kind == LimitKind::Overrun) overrun = limit.value;
      if (limit.kind == LimitKind::FormCap) cap[limit.form] = limit.value;
      if (limit.kind == LimitKind::MinimumWhenUsed) whenUsed = limit.value;
      if (limit.kind == LimitKind::MaxFertilisers) mostUsed = limit.value;
      // An exclusion beside a dose maximum on one fertiliser: the tighter holds.
      double& most = upper[size_t(limit.number)];
      if (limit.kind == LimitKind::DoseMaximum) most = most < 0 ? limit.value : std::fmin(most, limit.value);
      if (limit.kind == LimitKind::Exclusion) most = 0.0;
    }
    for (NutrientForm form : nutrientForms) {
      std::ostringstream units;
      for (int c = 1; c <= n; ++c)
        units << " + " << question.candidates.candidates[size_t(c)].content[form] << " x_" << f << "_" << c;
      const int at = static_cast<int>(form);
      lp << " t_" << f << "_" << at << ":" << units.str() << (exact ? " = " : " >= ") << field.target[form] << "\n";
      if (!exact && overrun >= 0 && field.target[form] > 0)
        lp << " o_" << f << "_" << at << ":" << units.str()
           << " <= " << number(field.target[form] * (1 + overrun / 100)) << "\n";
      if (cap[form] >= 0) lp << " m_" << f << "_" << at << ":" << units.str() << " <= " << number(cap[form]) << "\n";
    }
    const bool switched = whenUsed > 0 || mostUsed > 0;
    for (int c = 1; c <= n; ++c) {
      const std::string x = "x_" + std::to_string(f) + "_" + std::to_string(c);
      if (upper[size_t(c)] >= 0) bounds << " " << x << " <= " << number(upper[size_t(c)]) << "\n";
      if (!switched) continue;
      const std::string u = "u_" + std::to_string(f) + "_" + std::to_string(c);
      lp << " on_" << f << "_" << c << ": " << x << " - " << number(kMostDose) << " " << u << " <= 0\n";
      if (whenUsed > 0)
        lp << " least_" << f << "_" << c << ": " << x << " - " << number(whenUsed) << " " << u << " >= 0\n";
      binaries << " " << u;
    }
    if (mostUsed > 0) {
      lp << " most_" << f << ":";
      for (int c = 1; c <= n; ++c) lp << " + u_" << f << "_" << c;
      lp << " <= " << number(mostUsed) << "\n";
    }
  }
  for (int c = 1; c <= n; ++c) {
    const FertiliserPack& pack = question.packs[size_t(c)];
    lp << " s_" << c << ":";
    for (size_t f = 0; f < question.fields.size(); ++f)
      lp << " + " << number(100.0 * question.fields[f].hectares) << " x_" << f << "_" << c;
    lp << " - " << number(pack.bagKg > 0 ? pack.bagKg : 1.0) << " b_" << c << " <= " << number(pack.stockKg) << "\n";
  }
  lp << "Bounds\n" << bounds.str() << "General\n";
  for (int c = 1; c <= n; ++c)
    if (question.packs[size_t(c)].bagKg > 0) lp << " b_" << c;
  lp << "\nBinary\n" << binaries.str() << "\nEnd\n";
  return lp.str();
}

TEST(FieldLimitsCrossCheck, PlansWithinEachFieldsLimitsAgreeWithCbc) {
  const std::string folder = makeTemporaryFolder("zolmira-farm-limits-cbc");
  ASSERT_FALSE(folder.empty());
  const char* mode = std::getenv("ZOLMIRA_LONG_TESTS");
  const int plans = mode != nullptr && std::string(mode) == "1" ? 2000 : 150;
  const FarmShape shape{3, 7, 3, 400, false, false};
  int planned = 0, limitedFields = 0;
  for (int seed = 1; planned < plans && seed < plans * 8; ++seed) {
    FarmQuestion question = randomFarm(static_cast<uint32_t>(seed) + 500000u, shape);
    random_problems::Draw draw(static_cast<uint32_t>(seed) + 900000u);
    for (FarmField& field : question.fields)
      if (draw.chance(70)) field.limits = randomLimits(draw, question, field);
    const FarmPlan plan = planFarm(question);
    if (plan.outcome == FarmOutcome::FieldWithoutAnswer) continue;
    ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << "seed " << seed << ": " << plan.why;
    ++planned;
    for (const FarmField& field : question.fields) limitedFields += field.limits.empty() ? 0 : 1;
    EXPECT_EQ(farmPlanProblem(question, plan), "") << "seed " << seed;
    const double cbc = cbcOptimum(folder, lpFormat(question, plan), "-integerTolerance 1e-9");
    ASSERT_FALSE(std::isnan(cbc)) << "seed " << seed << "\n" << lpFormat(question, plan);
    EXPECT_NEAR(plan.cost, cbc, 1e-6 * std::fmax(1.0, cbc)) << "seed " << seed << "\n" << lpFormat(question, plan);
    EXPECT_LE(plan.freeDosesCost, plan.cost + 1e-6) << "seed " << seed;
  }
  EXPECT_EQ(planned, plans);
  EXPECT_GT(limitedFields, plans);  // most plans have a field with limits
  std::printf("%d plans, %d fields with limits checked against cbc\n", planned, limitedFields);
  removeTemporaryFolder(folder);
}

}  // namespace
