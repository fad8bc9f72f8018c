// solveLeastCost as the results report sees it: outcomes, the result view,
// the check of an answer and the second attempt in double cells.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "console/run_time_error.h"
#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"
#include "formulation/solution_check.h"
#include "tests/formulation/random_problems.h"
#include "tests/support/error_recorder.h"

namespace {

// One row of a case table. The seven contents follow the order of the problem's byForm array,
// which is also the order of tableau rows 1 to 7.
struct Candidate {
  std::array<int16_t, 7> content;
  float cost;
};

// Candidates are numbered from 1 in a problem but from 0 in the list, so entry c - 1 fills slot c
// and slot 0 keeps its default. These numbers are also the tableau columns that the tests look for
// in the basis.
FormulationProblem problemOf(std::vector<Candidate> candidates, std::array<int16_t, 7> target) {
  FormulationProblem problem;
  problem.candidateCount = int(candidates.size());
  for (int c = 1; c <= problem.candidateCount; ++c) {
    problem.candidates[c].content.byForm = candidates[c - 1].content;
    problem.candidates[c].costPerQuintal = candidates[c - 1].cost;
  }
  problem.target.byForm = target;
  return problem;
}

// The quantity the view gives candidate c, 0 when it is not basic.
float quantityOf(const SolveResult& result, int c) {
  // A column is basic in at most one row, so the first match settles it. Basis entries above the
  // candidate count are surplus or artificial columns and never match a candidate's number.
  for (int r = 1; r <= 7; ++r)
    if (result.tableau.basis(r) == c) return result.tableau.rhs(r);
  return 0.0f;
}

// For outcomes other than Optimal the pass, cost and quantities are placeholders that the test
// doesn't compare.
struct OutcomeCase {
  const char* name;
  std::vector<Candidate> candidates;
  std::array<int16_t, 7> target;
  SolveOutcome outcome;
  int pass;
  float cost;                   // total cost, Optimal only
  std::vector<float> quantity;  // per candidate, Optimal only
};

// The pass tells whether the targets could be met exactly (1) or only as minimums (2). In "excess
// unavoidable", 3 quintals of 15-15-15 are needed for the first target of 45 and bring 45 of the
// other two as well, over their 30 and 15. The exact pass therefore fails, and pass 2 answers at 3
// x 60 = 180.
TEST(SolveLeastCost, OutcomesOfSmallProblems) {
  // A table of cases: a problem, then its outcome, on a line each.
  // clang-format off
  const OutcomeCase cases[] = {
      {"no candidates, no targets", {}, {0, 0, 0, 0, 0, 0, 0}, SolveOutcome::Optimal, 1, 0.0f, {}},
      {"no candidates, a target", {}, {0, 0, 5, 0, 0, 0, 0}, SolveOutcome::Infeasible, 0, 0, {}},
      {"nutrient nobody contains",
       {{{20, 10, 0, 0, 0, 0, 0}, 50.0f}, {{0, 0, 0, 46, 0, 0, 0}, 60.0f}},
       {10, 0, 0, 0, 0, 30, 0},
       SolveOutcome::Infeasible, 0, 0, {}},
      {"every target zero",
       {{{20, 10, 0, 0, 0, 0, 0}, 50.0f}, {{0, 0, 0, 46, 0, 0, 0}, 60.0f}},
       {0, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Optimal, 1, 0.0f, {0.0f, 0.0f}},
      {"single proportional candidate", {{{15, 15, 0, 0, 0, 15, 0}, 60.0f}}, {45, 45, 0, 0, 0, 45, 0},
       SolveOutcome::Optimal, 1, 180.0f, {3.0f}},
      {"excess unavoidable", {{{15, 15, 0, 0, 0, 15, 0}, 60.0f}}, {45, 30, 0, 0, 0, 15, 0},
       SolveOutcome::Optimal, 2, 180.0f, {3.0f}},
      {"cheaper pair in exact pass",
       {{{10, 0, 0, 0, 0, 0, 0}, 30.0f}, {{20, 0, 0, 0, 0, 0, 0}, 50.0f}},
       {100, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Optimal, 1, 250.0f, {0.0f, 5.0f}},
      {"negative cost bounded by exact target", {{{10, 0, 0, 0, 0, 0, 0}, -3.0f}}, {50, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Optimal, 1, -15.0f, {5.0f}},
      {"negative cost on a free column", {{{0, 0, 0, 0, 0, 0, 0}, -3.0f}}, {0, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Unreliable, 0, 0, {}},
      {"negative cost on minimums", {{{10, 20, 0, 0, 0, 0, 0}, -1.0f}}, {10, 10, 0, 0, 0, 0, 0},
       SolveOutcome::Unreliable, 0, 0, {}},
      {"negative target as minimum", {{{-10, 4, 0, 0, 0, 0, 0}, 2.0f}}, {-50, 8, 0, 0, 0, 0, 0},
       SolveOutcome::Optimal, 2, 4.0f, {2.0f}},
  };
  // clang-format on
  for (const OutcomeCase& k : cases) {
    const FormulationProblem problem = problemOf(k.candidates, k.target);
    const SolveResult result = solveLeastCost(problem);
    // A wrong outcome ends the whole test, since the checks below read a tableau that means
    // something only for the expected outcome.
    ASSERT_EQ(result.outcome, k.outcome) << k.name;
    EXPECT_EQ(result.candidateCount, problem.candidateCount) << k.name;
    if (k.outcome != SolveOutcome::Optimal) continue;
    EXPECT_EQ(result.pass, k.pass) << k.name;
    // The right-hand side stands after the candidates and seven artificial columns in pass 1, and
    // after seven surplus columns more in pass 2. One candidate thus gives column 9 or 16.
    EXPECT_EQ(result.tableau.rhsColumn, problem.candidateCount + (k.pass == 1 ? 8 : 15)) << k.name;
    // The cost row's right-hand side holds minus the total cost, hence the sign.
    EXPECT_FLOAT_EQ(-result.tableau.costRowRhs(), k.cost) << k.name;
    for (int c = 1; c <= problem.candidateCount; ++c)
      EXPECT_NEAR(quantityOf(result, c), k.quantity[c - 1], 1e-5) << k.name << " candidate " << c;
  }
}

TEST(SolveLeastCost, WorkedExamplesThroughTheView) {
  // 100 / 20 = 5 quintals, at 10000 each 50000, which the cost row holds negated.
  SolveResult result = solveLeastCost(problemOf({{{20, 0, 0, 0, 0, 0, 0}, 10000.0f}}, {100, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(result.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(result.widerCells, WiderCellsReason::None);
  EXPECT_EQ(result.tableau.basis(1), 1);
  EXPECT_EQ(result.tableau.rhs(1), 5.0f);
  EXPECT_EQ(result.tableau.costRowRhs(), -50000.0f);
  EXPECT_EQ(result.tableau.rhsColumn, 9);

  // Exactly, 10x = 100 and 20x = 100 clash, so pass 2 answers. The first pivot takes row 4, whose
  // ratio 100 / 20 = 5 is below row 1's 10. Column 5, the surplus of row 4, then enters in row 1:
  // x rises to 10, row 4 supplies 200, and the surplus is 100.
  result = solveLeastCost(problemOf({{{10, 0, 0, 20, 0, 0, 0}, 100.0f}}, {100, 0, 0, 100, 0, 0, 0}));
  ASSERT_EQ(result.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(result.pass, 2);
  EXPECT_EQ(result.tableau.basis(4), 1);
  EXPECT_EQ(result.tableau.rhs(4), 10.0f);
  EXPECT_EQ(result.tableau.basis(1), 5);
  EXPECT_EQ(result.tableau.rhs(1), 100.0f);
  EXPECT_EQ(result.tableau.costRowRhs(), -1000.0f);
  EXPECT_EQ(result.tableau.rhsColumn, 16);
}

// The view holds the float tableau bit for bit, or the double tableau
// rounded once when the problem had to be solved again.
TEST(SolveLeastCost, ViewMatchesTheTableauThatAnswered) {
  int single = 0, wide = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    const SolveResult result = solveLeastCost(problem);
    if (result.outcome != SolveOutcome::Optimal) continue;
    SimplexTableau<float> f;
    SimplexTableau<double> d;
    std::array<float, 8> rhs{};
    float cost = 0;
    std::array<int, 8> basis{};
    // The method is run again directly, with the cell type and round-off policy that go with the
    // reported reason. Another policy could end differently or take other pivots, and the bits
    // would no longer be comparable.
    if (result.widerCells == WiderCellsReason::None) {
      ASSERT_EQ(simplex::runTwoPhase(problem, f, simplex::RoundOffPolicy::Report).end, simplex::MethodEnd::Optimal);
      for (int r = 1; r <= 7; ++r) rhs[r] = f.at(r, f.rhsColumn);
      cost = f.at(simplex::costRow, f.rhsColumn);
      basis = f.basis;
      ++single;
    } else {
      ASSERT_EQ(simplex::runTwoPhase(problem, d, simplex::RoundOffPolicy::Tolerate).end, simplex::MethodEnd::Optimal);
      // Each double is rounded to float just once here, as the view must have done for the bits to
      // agree.
      for (int r = 1; r <= 7; ++r) rhs[r] = float(d.at(r, d.rhsColumn));
      cost = float(d.at(simplex::costRow, d.rhsColumn));
      basis = d.basis;
      ++wide;
    }
    for (int r = 1; r <= 7; ++r) {
      EXPECT_EQ(result.tableau.basis(r), basis[r]) << seed;
      // Comparing bits also tells +0 from -0, which a float comparison takes as equal.
      EXPECT_EQ(std::bit_cast<uint32_t>(result.tableau.rhs(r)), std::bit_cast<uint32_t>(rhs[r])) << seed;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(result.tableau.costRowRhs()), std::bit_cast<uint32_t>(cost)) << seed;
  }
  // These counts keep the test from passing without having exercised both branches.
  EXPECT_GT(single, 100);
  EXPECT_GT(wide, 0);  // the sample includes problems single precision loses
}

TEST(SolveLeastCost, HundredCandidatesFitBothPasses) {
  FormulationProblem problem;
  problem.candidateCount = 100;
  for (int c = 1; c <= 100; ++c) {
    // Grades repeat through the remainder, and 0 to 6 is added to the cost by candidate number, so
    // that the catalogue reaches 100 entries without a table of that length.
    const random_problems::Grade& grade = random_problems::grades[c % random_problems::gradeCount];
    problem.candidates[c].content = grade.content;
    problem.candidates[c].costPerQuintal = grade.cost + float(c % 7);
  }
  // Two quintals of candidate 100 and three of candidate 57 meet these targets exactly, so pass 1
  // is sure to have a solution, though a cheaper mix may be the one chosen.
  for (NutrientForm form : nutrientForms)
    problem.target[form] =
        int16_t(2 * problem.candidates[100].content[form] + 3 * problem.candidates[57].content[form]);
  SolveResult result = solveLeastCost(problem);
  ASSERT_EQ(result.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(result.pass, 1);
  EXPECT_EQ(result.tableau.rhsColumn, 108);

  problem.target = {{50, 0, 0, 20, 0, 60, 0}};  // every N quick product brings other N too
  result = solveLeastCost(problem);
  ASSERT_EQ(result.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(result.pass, 2);
  EXPECT_EQ(result.tableau.rhsColumn, 115);
  TableauAnswer answer;
  // Pass 2 treats the targets as minimums, so no row is checked as an equality.
  answer.equalityRows = 0;
  for (int r = 1; r <= 7; ++r) {
    answer.basis[r] = result.tableau.basis(r);
    answer.rhs[r] = result.tableau.rhs(r);
  }
  answer.costRowRhs = result.tableau.costRowRhs();
  EXPECT_TRUE(answerHolds(problem, answer));
}

TEST(SolveLeastCost, CountBeyondStorageRaisesAndGivesUp) {
  FormulationProblem problem;
  problem.candidateCount = 101;
  // The recorder must exist before the solve to catch the error raised during it.
  ErrorRecorder errors;
  const SolveResult result = solveLeastCost(problem);
  // Calling back() on an empty list is undefined, so this has to stop the test first.
  ASSERT_FALSE(errors.codes().empty());
  EXPECT_EQ(errors.codes().back(), RunTimeError::SubscriptOutOfRange);
  EXPECT_EQ(result.outcome, SolveOutcome::Unreliable);
}

// One candidate (content 10 of N quick at cost 2) asked for 50 units.
TEST(AnswerCheck, AcceptsOnlyAnswersTheProblemBearsOut) {
  FormulationProblem problem;
  problem.candidateCount = 1;
  problem.candidates[1].content[NutrientForm::nQuick] = 10;
  problem.candidates[1].costPerQuintal = 2.0f;
  problem.target[NutrientForm::nQuick] = 50;
  // The right answer is 5 quintals at a cost of 10. A quantity of 5.0049 supplies 50.049 and
  // passes, while 5.01 supplies 50.1 and fails as an exact target but passes as a minimum. Except
  // where the cost row itself is tested, it follows the quantity, so that it isn't what decides.
  struct CheckCase {
    const char* name;
    int equalityRows;
    int basis1;
    double quantity;
    double costRowRhs;
    bool holds;
  };
  // NaN makes every ordered comparison false, so a check written only as "error above slack" would
  // let it through.
  const double nan = std::nan("");
  const CheckCase cases[] = {
      {"exact answer", 7, 1, 5.0, -10.0, true},
      {"within the row slack", 7, 1, 5.0049, -10.0098, true},
      {"short of an exact target", 7, 1, 4.99, -9.98, false},
      {"over an exact target", 7, 1, 5.01, -10.02, false},
      {"over a minimum", 0, 1, 5.01, -10.02, true},
      {"short of a minimum", 0, 1, 4.99, -9.98, false},
      {"cost row disagrees", 7, 1, 5.0, -10.01, false},
      {"nothing basic against a target", 7, 8, 5.0, 0.0, false},
      {"not a number", 7, 1, nan, -10.0, false},
  };
  for (const CheckCase& k : cases) {
    TableauAnswer answer;
    answer.equalityRows = k.equalityRows;
    // Columns 2 to 8 lie beyond the single candidate, so only row 1, overwritten next, can give it
    // a quantity.
    for (int r = 1; r <= 7; ++r) answer.basis[r] = r + 1;
    answer.basis[1] = k.basis1;
    answer.rhs[1] = k.quantity;
    answer.costRowRhs = k.costRowRhs;
    EXPECT_EQ(answerHolds(problem, answer), k.holds) << k.name;
  }

  // A slightly negative quantity passes down to -1e-4 on a zero-target row.
  FormulationProblem zero;
  zero.candidateCount = 1;
  zero.candidates[1].content[NutrientForm::nQuick] = 1;
  zero.candidates[1].costPerQuintal = 1.0f;
  TableauAnswer answer;
  answer.basis = {0, 1, 3, 4, 5, 6, 7, 8};
  // With content and cost both 1, the cost row is the quantity negated. It is changed along with
  // the quantity below, so the second answer is refused for its quantity and not for a cost that
  // disagrees.
  answer.rhs[1] = -0.5e-4;
  answer.costRowRhs = 0.5e-4;
  EXPECT_TRUE(answerHolds(zero, answer));
  answer.rhs[1] = -2e-4;
  answer.costRowRhs = 2e-4;
  EXPECT_FALSE(answerHolds(zero, answer));
}

}  // namespace
