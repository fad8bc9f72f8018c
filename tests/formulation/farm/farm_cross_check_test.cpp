// The whole-bag plan against solvers that share none of its code: the same
// purchase written out as an LP-format file for coinor-cbc, and, for plans
// small enough, every cheaper choice of bags tried one by one.  Every plan
// also holds against the original data: whole bags, bags x size + stock at
// least what is spread.  200 plans (and 40 enumerated) in ctest, 5,000 (and
// 1,000) in the long mode.
#include <glpk.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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

bool longMode() {
  const char* mode = std::getenv("ZOLMIRA_LONG_TESTS");
  return mode != nullptr && std::string(mode) == "1";
}

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

double pricePerQuintal(const FarmQuestion& question, int c) {
  return static_cast<double>(question.candidates.candidates[size_t(c)].costPerQuintal);
}

// The purchase in CPLEX LP format: x_f_c the doses (Ql/ha), b_c the bags or
// the loose kg bought, each field's targets met in its pass.
std::string lpFormat(const FarmQuestion& question, const FarmPlan& plan) {
  const int n = question.candidates.candidateCount;
  std::ostringstream lp;
  lp << "Minimize\n obj:";
  for (int c = 1; c <= n; ++c) {
    const double bagKg = question.packs[size_t(c)].bagKg;
    lp << " + " << number((bagKg > 0 ? bagKg : 1.0) * pricePerQuintal(question, c) / 100.0) << " b_" << c;
  }
  lp << "\nSubject To\n";
  for (size_t f = 0; f < question.fields.size(); ++f) {
    for (NutrientForm form : nutrientForms) {
      lp << " t_" << f << "_" << static_cast<int>(form) << ":";
      for (int c = 1; c <= n; ++c)
        lp << " + " << question.candidates.candidates[size_t(c)].content[form] << " x_" << f << "_" << c;
      lp << (plan.fields[f].pass == 1 ? " = " : " >= ") << question.fields[f].target[form] << "\n";
    }
  }
  for (int c = 1; c <= n; ++c) {
    const FertiliserPack& pack = question.packs[size_t(c)];
    lp << " s_" << c << ":";
    for (size_t f = 0; f < question.fields.size(); ++f)
      lp << " + " << number(100.0 * question.fields[f].hectares) << " x_" << f << "_" << c;
    lp << " - " << number(pack.bagKg > 0 ? pack.bagKg : 1.0) << " b_" << c << " <= " << number(pack.stockKg) << "\n";
  }
  lp << "General\n";
  for (int c = 1; c <= n; ++c)
    if (question.packs[size_t(c)].bagKg > 0) lp << " b_" << c;
  lp << "\nEnd\n";
  return lp.str();
}

TEST(FarmCrossCheck, WholeBagPlansAgreeWithCbc) {
  const std::string folder = makeTemporaryFolder("zolmira-farm-cbc");
  ASSERT_FALSE(folder.empty());
  const int plans = longMode() ? 5000 : 200;
  const FarmShape shape{3, 8, 4, 500, false, false};
  int planned = 0;
  for (int seed = 1; planned < plans && seed < plans * 4; ++seed) {
    const FarmQuestion question = randomFarm(static_cast<uint32_t>(seed), shape);
    const FarmPlan plan = planFarm(question);
    if (plan.outcome == FarmOutcome::FieldWithoutAnswer) continue;
    ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << "seed " << seed << ": " << plan.why;
    ++planned;
    EXPECT_EQ(farmPlanProblem(question, plan), "") << "seed " << seed;
    for (const PurchaseLine& line : plan.purchases) {
      const FertiliserPack& pack = question.packs[size_t(line.number)];
      if (pack.bagKg > 0) {
        EXPECT_EQ(line.boughtKg, static_cast<double>(line.bags) * pack.bagKg) << "seed " << seed;
      }
      EXPECT_GE(std::ceil(line.boughtKg + pack.stockKg + 1e-6), std::floor(line.spreadKg)) << "seed " << seed;
    }
    const double cbc = cbcOptimum(folder, lpFormat(question, plan));
    ASSERT_FALSE(std::isnan(cbc)) << "seed " << seed << "\n" << lpFormat(question, plan);
    EXPECT_NEAR(plan.cost, cbc, 1e-6 * std::fmax(1.0, cbc)) << "seed " << seed;
    // Bags in fractions can only be cheaper, each field alone or rounded up only dearer.
    EXPECT_LE(plan.freeDosesCost, plan.cost + 1e-6) << "seed " << seed;
    if (plan.perFieldBagsCost >= 0) {
      EXPECT_GE(plan.perFieldBagsCost + 1e-6, plan.cost) << "seed " << seed;
    }
  }
  EXPECT_EQ(planned, plans);
  removeTemporaryFolder(folder);
}

// Whether doses exist that meet every field's targets within what `bought`
// bags plus the stock hold, every fertiliser bagged: a small LP of its own.
bool dosesFit(const FarmQuestion& question, const FarmPlan& plan, const std::vector<int>& bought) {
  const int n = question.candidates.candidateCount;
  const int fields = static_cast<int>(question.fields.size());
  glp_prob* lp = glp_create_prob();
  glp_add_rows(lp, fields * nutrientFormCount + n);
  glp_add_cols(lp, fields * n);
  for (int f = 0; f < fields; ++f) {
    for (NutrientForm form : nutrientForms) {
      const int row = 1 + f * nutrientFormCount + static_cast<int>(form);
      const double target = question.fields[size_t(f)].target[form];
      glp_set_row_bnds(lp, row, plan.fields[size_t(f)].pass == 1 ? GLP_FX : GLP_LO, target, target);
    }
  }
  std::vector<int> rows{0};
  std::vector<int> columns{0};
  std::vector<double> values{0.0};
  for (int f = 0; f < fields; ++f) {
    for (int c = 1; c <= n; ++c) {
      const int column = 1 + f * n + (c - 1);
      glp_set_col_bnds(lp, column, GLP_LO, 0.0, 0.0);
      for (NutrientForm form : nutrientForms) {
        rows.push_back(1 + f * nutrientFormCount + static_cast<int>(form));
        columns.push_back(column);
        values.push_back(question.candidates.candidates[size_t(c)].content[form]);
      }
      rows.push_back(fields * nutrientFormCount + c);
      columns.push_back(column);
      values.push_back(100.0 * question.fields[size_t(f)].hectares);
    }
  }
  for (int c = 1; c <= n; ++c) {
    const FertiliserPack& pack = question.packs[size_t(c)];
    glp_set_row_bnds(lp, fields * nutrientFormCount + c, GLP_UP, 0.0, bought[size_t(c)] * pack.bagKg + pack.stockKg);
  }
  glp_load_matrix(lp, static_cast<int>(rows.size()) - 1, rows.data(), columns.data(), values.data());
  glp_smcp settings;
  glp_init_smcp(&settings);
  settings.msg_lev = GLP_MSG_OFF;
  const bool fits = glp_simplex(lp, &settings) == 0 && glp_get_status(lp) == GLP_OPT;
  glp_delete_prob(lp);
  return fits;
}

// Tries every choice of bags cheaper than the plan's; true when one fits.
bool cheaperBagsFit(const FarmQuestion& question, const FarmPlan& plan, std::vector<int>& bought, int c,
                    double costSoFar, long long& tried) {
  const int n = question.candidates.candidateCount;
  if (c > n) {
    ++tried;
    return dosesFit(question, plan, bought);
  }
  const double bagCost = question.packs[size_t(c)].bagKg * pricePerQuintal(question, c) / 100.0;
  for (int bags = 0; costSoFar + bags * bagCost < plan.cost - 1e-6; ++bags) {
    bought[size_t(c)] = bags;
    if (cheaperBagsFit(question, plan, bought, c + 1, costSoFar + bags * bagCost, tried)) return true;
  }
  bought[size_t(c)] = 0;
  return false;
}

TEST(FarmCrossCheck, NoCheaperChoiceOfBagsFits) {
  const int plans = longMode() ? 1000 : 40;
  const FarmShape shape{2, 3, 2, 40, true, true};
  int planned = 0;
  long long tried = 0;
  for (int seed = 1; planned < plans && seed < plans * 4; ++seed) {
    const FarmQuestion question = randomFarm(static_cast<uint32_t>(seed) + 100000u, shape);
    const FarmPlan plan = planFarm(question);
    if (plan.outcome == FarmOutcome::FieldWithoutAnswer) continue;
    ASSERT_EQ(plan.outcome, FarmOutcome::Planned) << "seed " << seed << ": " << plan.why;
    ++planned;
    std::vector<int> bought(size_t(question.candidates.candidateCount) + 1);
    EXPECT_FALSE(cheaperBagsFit(question, plan, bought, 1, 0.0, tried)) << "seed " << seed;
  }
  EXPECT_EQ(planned, plans);
  EXPECT_GT(tried, plans);  // the enumeration did try choices
  std::printf("%lld cheaper choices of bags tried\n", tried);
}

}  // namespace
