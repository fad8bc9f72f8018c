// The texts of the explanation lines below the objective line, from the
// numbers of a certificate.
#include "formulation/results_explanation.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Code page 437: 0x85 "à", 0x97 "ù", 0xEE "ε".
const std::string kMarginalLabel = " Costo di un'unit\x85 in pi\x97   :" + std::string(15, ' ');

struct MarginalCase {
  double value;
  const char* text;
};

TEST(MarginalCostText, TwoDecimalsWhenTheyFitElseOneElseNoneElseOverflow) {
  const MarginalCase cases[] = {
      {0.0, " 0.00"},     {-0.0, " 0.00"},       {0.5, " 0.50"},        {-0.5, "-0.50"},
      {1.234, " 1.23"},   {99.99, "99.99"},      {-9.99, "-9.99"},      {99.996, "100.0"},  // rounds out of two
      {-10.0, "-10.0"},   {123.45, "123.5"},     {999.94, "999.9"},     {-99.94, "-99.9"},
      {999.96, " 1000"},  {-100.0, " -100"},     {-999.5, "-1000"},     {99999.0, "99999"},
      {-9999.4, "-9999"}, {100000.0, "%100000"}, {-12345.0, "%-12345"}, {1e9, "% 1000D+06"},
  };
  for (const MarginalCase& c : cases) EXPECT_EQ(marginalCostText(c.value), c.text) << c.value;
}

TEST(MarginalCostLine, LabelThenSevenValuesUnderTheColumns) {
  const MarginalCosts costs{{1.5, -2.25, 0.0, 12.5, 150.0, -0.75, 2000.0}};
  const std::string line = marginalCostLine(costs);
  EXPECT_EQ(line, kMarginalLabel + " 1.50-2.25 0.0012.50150.0-0.75 2000");
  EXPECT_EQ(line.size(), 79u);
  EXPECT_EQ(line.substr(0, 29), " Costo di un'unit\x85 in pi\x97   :");
}

// A value too big for its five columns grows to the right and moves the
// ones after it, as every template field does.
TEST(MarginalCostLine, OverflowShiftsTheRestOfTheLine) {
  const MarginalCosts costs{{123456.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  EXPECT_EQ(marginalCostLine(costs), kMarginalLabel + "%123456 1.00 0.00 0.00 0.00 0.00 0.00");
}

TEST(ShownMarginalCosts, RoundOffIsZeroAndPassTwoNeverShowsANegative) {
  const MarginalCosts duals{{2.5, -1.25, 1e-15, -3e-12, 0.0, -4e-6, 40.0}};
  const MarginalCosts exact = shownMarginalCosts(duals, 1);
  EXPECT_EQ(exact, (MarginalCosts{{2.5, -1.25, 0.0, 0.0, 0.0, -4e-6, 40.0}}));
  const MarginalCosts minimums = shownMarginalCosts(duals, 2);
  EXPECT_EQ(minimums, (MarginalCosts{{2.5, 0.0, 0.0, 0.0, 0.0, 0.0, 40.0}}));
  // Round-off is measured against the largest dual, never below 1.
  const MarginalCosts large{{1e6, 5e-4, 0.0, 0.0, 0.0, 0.0, 2e-3}};
  EXPECT_EQ(shownMarginalCosts(large, 1), (MarginalCosts{{1e6, 0.0, 0.0, 0.0, 0.0, 0.0, 2e-3}}));
}

TEST(PassLine, SaysWhichPassAnswered) {
  EXPECT_EQ(passLine(1), " Obiettivi rispettati esattamente.");
  EXPECT_EQ(passLine(2), " Obiettivi esatti impossibili: rispettati come minimi.");
}

CandidateFertiliser candidate(const std::string& name, float cost) {
  CandidateFertiliser c;
  c.name = name;
  c.name.resize(20, ' ');
  c.costPerQuintal = cost;
  return c;
}

std::string priced(const std::string& name, const std::string& cost, const std::string& rest) {
  std::string padded = name;
  padded.resize(20, ' ');
  return " " + padded + "  ora " + cost + " \xEE/Ql" + rest;
}

struct EntryCase {
  float cost;
  double reducedCost;
  std::string line;
};

TEST(EntryLine, PriceAndThresholdOrNoPriceAtAll) {
  const EntryCase cases[] = {
      {100.0f, 25.0, priced("Urea", "     100.00", "  conviene sotto       75.00 \xEE/Ql")},
      {1234.5f, 0.0, priced("Urea", "   1,234.50", "  conviene sotto    1,234.50 \xEE/Ql")},
      {62.0f, 61.995, priced("Urea", "      62.00", "  conviene sotto        0.01 \xEE/Ql")},
      {62.0f, 62.0, priced("Urea", "      62.00", "  non conviene a nessun prezzo")},          // threshold 0
      {62.0f, 62.0 - 1e-13, priced("Urea", "      62.00", "  non conviene a nessun prezzo")},  // 0 but for round-off
      {62.0f, 80.0, priced("Urea", "      62.00", "  non conviene a nessun prezzo")},          // below 0
      {0.0f, 0.0, priced("Urea", "       0.00", "  non conviene a nessun prezzo")},
      {50.0f, -12345678.0, priced("Urea", "      50.00", "  conviene sotto %12,345,728.00 \xEE/Ql")},
  };
  for (const EntryCase& c : cases) {
    const std::string line = entryLine(candidate("Urea", c.cost), c.reducedCost);
    EXPECT_EQ(line, c.line) << c.cost << " " << c.reducedCost;
  }
  EXPECT_EQ(entryLine(candidate("Urea", 100.0f), 25.0).size(), 76u);
}

FormulationProblem catalogueOf(const std::vector<std::pair<const char*, float>>& candidates) {
  FormulationProblem problem;
  for (const auto& [name, cost] : candidates) problem.candidates[++problem.candidateCount] = candidate(name, cost);
  return problem;
}

TEST(EntryLines, NoneWithoutUnusedCandidates) {
  const FormulationProblem problem = catalogueOf({{"Urea", 62.0f}});
  EXPECT_TRUE(entryLines(problem, {}).empty());
}

// By the share of the price to go, smallest first; ties by catalogue number;
// a price of 0 or less has no share and comes last; four lines at most.
TEST(EntryLines, HeadingThenAtMostFourBySmallestShareOfPrice) {
  const FormulationProblem problem =
      catalogueOf({{"A", 100.0f}, {"B", 10.0f}, {"C", 0.0f}, {"D", 50.0f}, {"E", 200.0f}, {"F", 20.0f}});
  // Shares: A 0.5, B 0.2, C none, D 0.5, E 0.25, F 0.9.
  const std::vector<std::string> lines =
      entryLines(problem, {{1, 50.0}, {2, 2.0}, {3, 1.0}, {4, 25.0}, {5, 50.0}, {6, 18.0}});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " Per entrare nella miscela:");
  EXPECT_EQ(lines[1], entryLine(problem.candidates[2], 2.0));
  EXPECT_EQ(lines[2], entryLine(problem.candidates[5], 50.0));
  EXPECT_EQ(lines[3], entryLine(problem.candidates[1], 50.0));
  EXPECT_EQ(lines[4], entryLine(problem.candidates[4], 25.0));

  const std::vector<std::string> few = entryLines(problem, {{3, 1.0}, {6, 18.0}});
  ASSERT_EQ(few.size(), 3u);
  EXPECT_EQ(few[1], entryLine(problem.candidates[6], 18.0));
  EXPECT_EQ(few[2], entryLine(problem.candidates[3], 1.0));
}

// Candidates the mix takes at 0 quintals have a reduced cost of 0 that the
// double solve leaves as round-off of either sign; they tie, and the tie
// goes by catalogue number, not by the sign of the noise.
TEST(EntryLines, ReducedCostsZeroButForRoundOffTieByNumber) {
  const FormulationProblem problem = catalogueOf({{"A", 11.16f}, {"B", 8.19f}, {"C", 31.7f}, {"D", 59.31f}});
  const std::vector<std::string> lines = entryLines(problem, {{1, 1.8e-15}, {2, -7.1e-15}, {3, -1.4e-14}, {4, 0.0}});
  ASSERT_EQ(lines.size(), 5u);
  for (int number = 1; number <= 4; ++number)
    EXPECT_EQ(lines[size_t(number)].substr(0, 2), std::string(" ") + char('A' + number - 1)) << number;
}

}  // namespace
