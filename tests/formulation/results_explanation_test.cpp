// The explanation's figures and texts: marginal costs by asking again, the
// entry prices' kinds and order, and the lines the screen writes of them.
#include "formulation/results_explanation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "formulation/entry_prices.h"
#include "formulation/marginal_costs.h"

namespace {

// Code page 437: 0x85 "à", 0x97 "ù", 0xEE "ε".
const std::string kMarginalLabel = " Costo di un'unit\x85 in pi\x97   :" + std::string(15, ' ');

// One cost and its full five-character field: a blank, then up to four characters set to the
// right.
struct MarginalCase {
  double value;
  const char* text;
};

TEST(MarginalCostText, AtMostFourCharactersTwoDecimalsElseOneElseNone) {
  // A form that needs more than four characters gives way to the next shorter one. 9.996 would be
  // 10.00, so it becomes 10.0; 99.95 would be 100.0, so it becomes 100; 9999.5 rounds to 10000,
  // which has no shorter form, and gets stars. The minus sign takes a place too: -0.06 becomes
  // -0.1, while -0.04 would leave only a signed zero and shows as 0.00.
  const MarginalCase cases[] = {
      {0.0, " 0.00"},    {-0.0, " 0.00"},
      {-0.004, " 0.00"}, {0.005, " 0.01"},
      {-0.005, " 0.00"}, {1.03, " 1.03"},
      {9.994, " 9.99"},  {9.996, " 10.0"},
      {-0.5, " -0.5"},   {-0.06, " -0.1"},
      {-0.04, " 0.00"},  {11.7, " 11.7"},
      {99.94, " 99.9"},  {99.95, "  100"},
      {-9.96, "  -10"},  {117.0, "  117"},
      {-117.4, " -117"}, {9999.4, " 9999"},
      {9999.5, " ****"}, {-999.5, " ****"},
      {1e9, " ****"},    {std::numeric_limits<double>::infinity(), " ****"},
  };
  for (const MarginalCase& c : cases) EXPECT_EQ(marginalCostText(c.value), c.text) << c.value;
  // A missing cost must stay distinct from the stars, which stand for a cost that exists but is
  // too wide.
  EXPECT_EQ(marginalCostText(std::nullopt), " n.d.");
}

TEST(MarginalCostLine, LabelThenSevenValuesEachPartedByABlank) {
  PerNutrientForm<MarginalCost> costs{};
  // Listed in the order of the enumerators, since the loop below uses each form's own number as
  // the index.
  const std::optional<double> values[] = {2.04, -2.53, std::nullopt, 12.5, 150.0, -0.75, 20000.0};
  for (NutrientForm form : nutrientForms) costs[form] = {values[size_t(form)], 1};
  const std::string line = marginalCostLine(costs);
  EXPECT_EQ(line, kMarginalLabel + " 2.04 -2.5 n.d. 12.5  150 -0.8 ****");
  // 44 characters of label and seven fields of five make 79.
  EXPECT_EQ(line.size(), 79u);
}

TEST(PassLine, SaysWhichPassAnswered) {
  EXPECT_EQ(passLine(1), " Obiettivi rispettati esattamente.");
  EXPECT_EQ(passLine(2), " Obiettivi esatti impossibili: rispettati come minimi.");
}

// Targets answered by a table: the total for each set of targets asked.
struct AnswerTable {
  // The comparison orders the keys by their arrays of targets. It has to be handed to the
  // constructor: a function pointer left to its default would be null and the first lookup would
  // call it.
  std::map<PerNutrientForm<int16_t>, AnsweredTargets,
           bool (*)(const PerNutrientForm<int16_t>&, const PerNutrientForm<int16_t>&)>
      answers{[](const PerNutrientForm<int16_t>& a, const PerNutrientForm<int16_t>& b) { return a.byForm < b.byForm; }};
  // Counts each question, whether or not the table holds an answer to it.
  int asked = 0;
  // The returned function holds a pointer to this table, so the table must stay alive and in place
  // while it is used. Targets without an entry play the part of a problem with no answer.
  TargetsAnswer answerer() {
    return [this](const PerNutrientForm<int16_t>& targets) -> std::optional<AnsweredTargets> {
      ++asked;
      auto found = answers.find(targets);
      if (found == answers.end()) return std::nullopt;
      return found->second;
    };
  }
};

// Works on its own copy, so the caller's targets stay as they are and each question differs from
// them in one form only.
PerNutrientForm<int16_t> raised(PerNutrientForm<int16_t> targets, NutrientForm form) {
  ++targets[form];
  return targets;
}

TEST(MarginalCosts, EachTheRaisedAnswerLessTodaysWithItsPass) {
  // One target stands at 999, the last that can be raised to a typable number, so to speak already
  // full, and one is below 0, where one more unit means going from -3 to -2.
  const PerNutrientForm<int16_t> t{{0, 0, 40, 60, 999, 0, -3}};
  AnswerTable table;
  table.answers[raised(t, NutrientForm::nQuick)] = {130.65, 2};
  table.answers[raised(t, NutrientForm::nMedium)] = {129.05, 1};
  table.answers[raised(t, NutrientForm::pMedium)] = {127.0, 1};  // one more unit saves money
  table.answers[raised(t, NutrientForm::kSulphate)] = {127.83, 1};
  const PerNutrientForm<MarginalCost> costs = marginalCosts(t, 127.83, table.answerer());
  // 130.65 less today's 127.83.
  EXPECT_NEAR(*costs[NutrientForm::nQuick].value, 2.82, 1e-12);
  EXPECT_EQ(costs[NutrientForm::nQuick].pass, 2);
  EXPECT_NEAR(*costs[NutrientForm::nMedium].value, 1.22, 1e-12);
  EXPECT_FALSE(costs[NutrientForm::nSlow].value);  // no answer
  EXPECT_EQ(costs[NutrientForm::nSlow].pass, 0);
  EXPECT_NEAR(*costs[NutrientForm::pMedium].value, -0.83, 1e-12);
  EXPECT_FALSE(costs[NutrientForm::pSlow].value);  // 1000 cannot be typed
  EXPECT_EQ(*costs[NutrientForm::kSulphate].value, 0.0);
  // Needed beside the line above, because -0.0 compares equal to 0.0 and would pass there.
  EXPECT_FALSE(std::signbit(*costs[NutrientForm::kSulphate].value));
  // Seven forms less the one at 999. The two forms missing from the table, nSlow and kChloride,
  // are asked all the same.
  EXPECT_EQ(table.asked, 6);  // never for the target at 999
}

TEST(PassChangeLine, NamesTheFormsAnsweredInTheOtherPass) {
  AnswerExplanation explanation;
  explanation.pass = 1;
  for (MarginalCost& cost : explanation.marginalCosts) cost = {1.0, 1};
  // An empty text means no line: explanationLines leaves it out instead of writing a blank one.
  EXPECT_EQ(passChangeLine(explanation), "");
  explanation.marginalCosts[NutrientForm::nQuick].pass = 2;
  explanation.marginalCosts[NutrientForm::kChloride].pass = 2;
  explanation.marginalCosts[NutrientForm::nSlow] = {};  // not available: no pass to change
  EXPECT_EQ(passChangeLine(explanation), " Con un'unit\x85 in pi\x97 cambia il passo: NP, KC");
}

// Pads the name to 20 characters, the width the expected lines count on. The catalogue number is
// left for catalogueOf to fill in.
CandidateFertiliser candidate(const std::string& name, float cost, const std::array<int16_t, 7>& content = {}) {
  CandidateFertiliser c;
  c.name = name;
  c.name.resize(20, ' ');
  c.costPerQuintal = cost;
  c.content.byForm = content;
  return c;
}

// The start shared by all entry lines; the cost comes already padded, so that a case also pins its
// column.
std::string priced(const std::string& name, const std::string& cost, const std::string& rest) {
  std::string padded = name;
  padded.resize(20, ' ');
  return " " + padded + "  ora " + cost + " \xEE/Ql" + rest;
}

struct EntryCase {
  float cost;
  EntryPrice entry;
  std::string line;
};

TEST(EntryLine, PriceRoundedDownToTheCentOrWhyNot) {
  // Rounding down keeps the shown price within the limit: 56.999 gives 56.99, as 57.00 would lie
  // above it. Prices a hair under a cent still show that cent: double(57.32f) is about 57.3199997
  // and must not drop to 57.31.
  const EntryCase cases[] = {
      {100.0f, {1, EntryKind::BelowPrice, 75.0}, priced("Urea", "     100.00", "  conviene sotto       75.00 \xEE/Ql")},
      {57.32f,
       {1, EntryKind::BelowPrice, 56.999},
       priced("Urea", "      57.32", "  conviene sotto       56.99 \xEE/Ql")},
      {57.32f,
       {1, EntryKind::BelowPrice, double(57.32f)},
       priced("Urea", "      57.32", "  conviene sotto       57.32 \xEE/Ql")},
      {62.0f,
       {1, EntryKind::BelowPrice, 56.99 - 1e-13},  // a price on a cent, but for round-off
       priced("Urea", "      62.00", "  conviene sotto       56.99 \xEE/Ql")},
      {62.0f, {1, EntryKind::BelowPrice, 0.009}, priced("Urea", "      62.00", "  conviene sotto        0.00 \xEE/Ql")},
      {1234.5f,
       {1, EntryKind::BelowPrice, 1234.5},
       priced("Urea", "   1,234.50", "  conviene sotto    1,234.50 \xEE/Ql")},
      {62.0f, {1, EntryKind::AtNoPrice, 0.0}, priced("Urea", "      62.00", "  non conviene a nessun prezzo")},
      {62.0f,
       {1, EntryKind::FormNotAsked, 0.0, NutrientForm::kSulphate},
       priced("Urea", "      62.00", "  porta K Solf. non richiesto")},
  };
  for (const EntryCase& c : cases) EXPECT_EQ(entryLine(candidate("Urea", c.cost), c.entry), c.line) << c.entry.price;
}

FormulationProblem catalogueOf(const std::vector<CandidateFertiliser>& candidates) {
  FormulationProblem problem;
  for (const CandidateFertiliser& c : candidates) {
    // Counting up before the store puts the first candidate at 1, so position and catalogue number
    // agree and index 0 stays unused.
    problem.candidates[++problem.candidateCount] = c;
    problem.candidates[problem.candidateCount].catalogueNumber = problem.candidateCount;
  }
  return problem;
}

// Least worths by hand, one per candidate.
LeastWorth worths(const std::map<int, FaceMinimum>& table) {
  // The table is copied into the function, which may therefore outlive the argument. A candidate
  // missing from it makes at() throw, so an unexpected question fails the test.
  return [table](int c) { return table.at(c); };
}

// By the share of the price to go, smallest first, shares within 1e-9
// tied and ties by number; then those with no price, by number.
TEST(EntryPrices, OrderedBySmallestShareThenThoseWithoutAPrice) {
  FormulationProblem problem =
      catalogueOf({candidate("A", 100.0f, {0, 5, 0, 0, 0, 0, 0}), candidate("B", 10.0f), candidate("C", 50.0f),
                   candidate("D", 50.0f), candidate("E", 200.0f), candidate("F", 20.0f), candidate("G", 0.0f)});
  problem.target = {{10, 0, 0, 0, 0, 0, 0}};
  const std::vector<EntryPrice> entries =
      entryPrices(problem, 1, {1, 2, 3, 4, 5, 6, 7},
                  worths({{1, {FaceMinimum::UnboundedBelow, 0.0}},
                          {2, {FaceMinimum::Least, 8.0}},          // share 0.2
                          {3, {FaceMinimum::Least, 25.0}},         // 0.5
                          {4, {FaceMinimum::Least, 25.0 + 2e-8}},  // 0.5 but for 4e-10: a tie
                          {5, {FaceMinimum::Least, 150.0}},        // 0.25
                          {6, {FaceMinimum::Least, -1.0}},         // none: no price above 0
                          {7, {FaceMinimum::Failed, 0.0}}}));      // left out
  ASSERT_EQ(entries.size(), 6u);
  // Candidate 5 needs (200 - 150) / 200 = 0.25 off its price and so comes before 3 and 4. Without
  // the tie, 4 would precede 3, its share being smaller by 4e-10.
  const int order[] = {2, 5, 3, 4, 1, 6};
  for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entries[k].candidate, order[k]) << k;
  EXPECT_EQ(entries[0].kind, EntryKind::BelowPrice);
  EXPECT_EQ(entries[0].price, 8.0);
  EXPECT_EQ(entries[4].kind, EntryKind::FormNotAsked);  // A brings NM, asked at 0
  EXPECT_EQ(entries[4].form, NutrientForm::nMedium);
  EXPECT_EQ(entries[5].kind, EntryKind::AtNoPrice);
}

// "porta" only after the exact pass, only for a form asked at 0, and only
// when no candidate can take that form away again.
TEST(EntryPrices, AFormAskedAtZeroStopsItOnlyWhenNothingOffsetsIt) {
  FormulationProblem problem =
      catalogueOf({candidate("A", 10.0f, {4, 3, 0, 0, 0, 0, 2}), candidate("B", 10.0f, {0, -1, 0, 0, 0, 0, 0})});
  problem.target = {{10, 0, 0, 0, 0, 0, 0}};
  // The same result for any candidate, so that only the contents, the targets and the pass decide
  // the kind.
  const LeastWorth unbounded = [](int) { return FaceMinimum{FaceMinimum::UnboundedBelow, 0.0}; };
  std::vector<EntryPrice> entries = entryPrices(problem, 1, {1}, unbounded);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, EntryKind::FormNotAsked);
  EXPECT_EQ(entries[0].form, NutrientForm::kSulphate);  // NM is offset by B
  // In the second pass the targets are minimums, so exceeding a form asked at 0 is allowed and
  // cannot be what keeps the candidate out.
  entries = entryPrices(problem, 2, {1}, unbounded);
  EXPECT_EQ(entries[0].kind, EntryKind::AtNoPrice);
}

TEST(ExplanationLines, PassMarginalCostsChangeThenEntries) {
  const FormulationProblem problem = catalogueOf({candidate("A", 10.0f), candidate("B", 20.0f)});
  AnswerExplanation explanation;
  explanation.pass = 2;
  explanation.certified = true;
  for (MarginalCost& cost : explanation.marginalCosts) cost = {0.0, 2};
  // Only the pass and the costs: every cost has the answer's own pass and there are no entries, so
  // the change line and the heading are both absent.
  EXPECT_EQ(explanationLines(problem, explanation).size(), 2u);
  explanation.marginalCosts[NutrientForm::nQuick].pass = 1;
  // Six entries, two more than are shown. All name candidate 2, so the last line can be compared
  // with the first entry.
  for (int k = 0; k < 6; ++k) explanation.entries.push_back({2, EntryKind::AtNoPrice, 0.0});
  const std::vector<std::string> lines = explanationLines(problem, explanation);
  ASSERT_EQ(lines.size(), 8u);  // pass, costs, change, heading, four entries
  EXPECT_EQ(lines[2], passChangeLine(explanation));
  EXPECT_EQ(lines[3], " Per entrare nella miscela:");
  EXPECT_EQ(lines[7], entryLine(problem.candidates[2], explanation.entries[0]));
  // Without the certificate the pass line stands alone, even though the costs and entries are
  // still filled in.
  explanation.certified = false;
  EXPECT_EQ(explanationLines(problem, explanation), std::vector<std::string>{passLine(2)});
}

}  // namespace
