// The method step by step on float cells: the worked examples, the rules
// for choosing columns and rows, the pivot's arithmetic and its flushing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "formulation/simplex_method.h"

namespace {

using simplex::costRow;
using simplex::MethodEnd;
using simplex::phaseOneRow;
using simplex::RoundOffPolicy;

FormulationProblem problemOf(std::initializer_list<std::array<int16_t, 7>> contents, std::initializer_list<float> costs,
                             std::array<int16_t, 7> target) {
  FormulationProblem problem;
  int c = 0;
  for (const auto& content : contents) {
    ++c;
    problem.candidates[c].content.byForm = content;
  }
  problem.candidateCount = c;
  c = 0;
  for (float cost : costs) problem.candidates[++c].costPerQuintal = cost;
  problem.target.byForm = target;
  return problem;
}

TEST(SimplexMethod, WorkedExampleExactTargets) {
  const FormulationProblem problem = problemOf({{20, 0, 0, 0, 0, 0, 0}}, {10000.0f}, {100, 0, 0, 0, 0, 0, 0});
  SimplexTableau<float> t;
  const auto run = simplex::runTwoPhase(problem, t, RoundOffPolicy::Report);
  ASSERT_EQ(run.end, MethodEnd::Optimal);
  EXPECT_EQ(run.pass, 1);
  EXPECT_EQ(run.pivots, 1);
  EXPECT_EQ(t.rhsColumn, 9);
  EXPECT_EQ(t.basis[1], 1);
  EXPECT_EQ(t.at(1, 9), 5.0f);
  EXPECT_EQ(t.at(costRow, 9), -50000.0f);
  // Rows 2..7 keep their artificial variables, at zero.
  for (int r = 2; r <= 7; ++r) {
    EXPECT_EQ(t.basis[r], 1 + r) << r;
    EXPECT_EQ(t.at(r, 9), 0.0f) << r;
  }
  // The artificial column of row 1 would look attractive to the cost row
  // (-500 a unit) but is never chosen, so the pivots leave it as built.
  EXPECT_EQ(t.at(costRow, 2), 0.0f);
  EXPECT_EQ(t.at(1, 2), 1.0f);
}

TEST(SimplexMethod, WorkedExampleMinimumsPivotsAsDescribed) {
  const FormulationProblem problem = problemOf({{10, 0, 0, 20, 0, 0, 0}}, {100.0f}, {100, 0, 0, 100, 0, 0, 0});
  SimplexTableau<float> t;
  simplex::buildTableau(problem, 0, t);
  ASSERT_EQ(t.rhsColumn, 16);
  EXPECT_EQ(t.at(phaseOneRow, 1), -30.0f);
  for (int c = 2; c <= 8; ++c) EXPECT_EQ(t.at(phaseOneRow, c), 1.0f) << c;
  bool none[simplex::columnStorage] = {};

  ASSERT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, none, false), 1);
  ASSERT_EQ(simplex::chooseLeavingRow(t, 1, false), 4);
  simplex::pivot(t, 4, 1);
  ASSERT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, none, false), 5);
  ASSERT_EQ(simplex::chooseLeavingRow(t, 5, false), 1);
  simplex::pivot(t, 1, 5);
  EXPECT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, none, false), 0);

  simplex::MethodRun run;
  ASSERT_EQ(simplex::driveOutArtificials(t, problem.target, run), simplex::ArtificialCheck::Feasible);
  for (int r : {2, 3, 5, 6, 7}) EXPECT_EQ(t.basis[r], 1 + r) << r;
}

TEST(SimplexMethod, WorkedExampleMinimumsOutcome) {
  const FormulationProblem problem = problemOf({{10, 0, 0, 20, 0, 0, 0}}, {100.0f}, {100, 0, 0, 100, 0, 0, 0});
  SimplexTableau<float> t;
  const auto run = simplex::runTwoPhase(problem, t, RoundOffPolicy::Report);
  ASSERT_EQ(run.end, MethodEnd::Optimal);
  EXPECT_EQ(run.pass, 2);
  EXPECT_EQ(t.basis[4], 1);
  EXPECT_EQ(t.at(4, 16), 10.0f);
  EXPECT_EQ(t.basis[1], 5);
  EXPECT_EQ(t.at(1, 16), 100.0f);
  EXPECT_EQ(t.at(costRow, 16), -1000.0f);
}

TEST(SimplexMethod, EqualMostNegativeEntriesEnterLowestColumn) {
  SimplexTableau<float> t;
  t.lastNonArtificial = 4;
  t.at(phaseOneRow, 1) = -1.0f;
  t.at(phaseOneRow, 2) = -3.0f;
  t.at(phaseOneRow, 3) = -3.0f;
  t.at(phaseOneRow, 4) = -2.0f;
  bool blocked[simplex::columnStorage] = {};
  EXPECT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, blocked, false), 2);
  EXPECT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, blocked, true), 1);
  blocked[2] = true;
  EXPECT_EQ(simplex::chooseEnteringColumn(t, phaseOneRow, blocked, false), 3);
}

TEST(SimplexMethod, EnteringThresholdIsStrict) {
  SimplexTableau<float> t;
  t.lastNonArtificial = 2;
  t.at(costRow, 1) = -1e-5f;
  EXPECT_EQ(std::bit_cast<uint32_t>(t.at(costRow, 1)), 0xB727C5ACu);
  bool blocked[simplex::columnStorage] = {};
  EXPECT_EQ(simplex::chooseEnteringColumn(t, costRow, blocked, false), 0);
  t.at(costRow, 2) = std::nextafter(-1e-5f, -1.0f);
  EXPECT_EQ(simplex::chooseEnteringColumn(t, costRow, blocked, false), 2);
}

// The one-scan choice of a long row is the left-to-right scan's: over rows
// of every length up to a full pass, with ties, NaN, both zeros, the
// threshold itself and the value just below it in every position.
TEST(SimplexMethod, OneScanChoiceIsTheLeftToRightChoice) {
  const float threshold = simplex::enteringThreshold;
  const float values[] = {-3.0f,
                          -3.0f,
                          -1.0f,
                          0.0f,
                          -0.0f,
                          threshold,
                          std::nextafter(threshold, -1.0f),
                          std::nanf(""),
                          -std::numeric_limits<float>::infinity(),
                          5.0f};
  std::mt19937 engine(7);
  bool blocked[simplex::columnStorage] = {};
  for (int length = 0; length <= simplex::widestRhsColumn - 8; ++length) {
    for (int draw = 0; draw < 200; ++draw) {
      SimplexTableau<float> t;
      t.lastNonArtificial = length;
      for (int c = 1; c <= length; ++c) t.at(costRow, c) = values[engine() % std::size(values)];
      EXPECT_EQ(simplex::mostNegativeColumn(t.cells[costRow].data(), 1, length, threshold),
                simplex::chooseEnteringColumn(t, costRow, blocked, false))
          << length << " " << draw;
    }
  }
}

struct RatioCase {
  float rhs1, entry1, rhs2, entry2;
  int leaving;
};

TEST(SimplexMethod, LeavingRowByRatioComparedBeforeRounding) {
  const RatioCase cases[] = {
      {1, 4, 1, 4, 1},          // exact tie: the lower row
      {2, 1, 1, 1, 2},          // plain minimum
      {1, 3, 1, 3, 2},          // 1/3 is below its stored float, so the later row wins
      {1, 1e-5f, 1, 2e-5f, 2},  // an entry of exactly 1E-5 is not eligible
      {0, 1, 0, 1, 1},          // degenerate tie at zero
  };
  for (const RatioCase& k : cases) {
    SimplexTableau<float> t;
    t.rhsColumn = 3;
    t.at(1, 3) = k.rhs1;
    t.at(1, 1) = k.entry1;
    t.at(2, 3) = k.rhs2;
    t.at(2, 1) = k.entry2;
    EXPECT_EQ(simplex::chooseLeavingRow(t, 1, false), k.leaving) << k.rhs1 << "/" << k.entry1;
  }
}

// Rows 1 and 2 hold basic columns 9 and 4.  A tie goes to the lower row, or
// under the lowest-index rule to the lower basic column.  In the second case
// row 2's ratio, 0.3333333466 in double, lies above row 1's stored 1/3
// (0.3333333433) yet rounds to it: no improvement, but a tie.
TEST(SimplexMethod, LowestIndexRuleBreaksRatioTiesByBasicColumn) {
  struct TieCase {
    float entry1, rhs1, entry2, rhs2;
  };
  for (const TieCase k : {TieCase{2, 1, 2, 1}, TieCase{3, 1, 0x1.800002p+1f, 0x1.000002p+0f}}) {
    SimplexTableau<float> t;
    t.rhsColumn = 3;
    t.basis[1] = 9;
    t.basis[2] = 4;
    t.at(1, 1) = k.entry1;
    t.at(1, 3) = k.rhs1;
    t.at(2, 1) = k.entry2;
    t.at(2, 3) = k.rhs2;
    const double ratio2 = double(k.rhs2) / double(k.entry2);
    ASSERT_GE(ratio2, double(float(double(k.rhs1) / double(k.entry1))));
    EXPECT_EQ(simplex::chooseLeavingRow(t, 1, false), 1) << k.entry2;
    EXPECT_EQ(simplex::chooseLeavingRow(t, 1, true), 2) << k.entry2;
    t.basis[2] = 10;
    EXPECT_EQ(simplex::chooseLeavingRow(t, 1, true), 1) << k.entry2;
  }
}

TEST(SimplexMethod, NoEligibleRowGivesNone) {
  SimplexTableau<float> t;
  t.rhsColumn = 3;
  t.at(1, 1) = -2;
  t.at(1, 3) = 1;
  t.at(2, 1) = 1e-5f;
  EXPECT_EQ(simplex::chooseLeavingRow(t, 1, false), 0);
}

TEST(SimplexMethod, PivotRoundsOnceAfterProductAndDivision) {
  // Values where rounding the quotient, or working in float, would differ.
  struct Cell4 {
    float a, b, c, v;
    bool floatOnlyDiffers;  // else rounding the quotient first differs
  };
  const Cell4 cases[] = {{0x1.9e3cfap-4f, 0x1.5e519p+0f, 0x1.8bea74p+1f, 0x1.3fb23p+3f, true},
                         {0x1.f1a86ap+0f, 0x1.f85c48p+1f, 0x1.c2b1ccp+1f, 0x1.aec046p+2f, false}};
  for (const Cell4& k : cases) {
    SimplexTableau<float> t;
    t.rhsColumn = 2;
    t.at(1, 1) = k.v;  // pivot
    t.at(1, 2) = k.c;
    t.at(2, 1) = k.b;
    t.at(2, 2) = k.a;
    simplex::pivot(t, 1, 1);
    const float expected = float(double(k.a) - double(k.b) * double(k.c) / double(k.v));
    if (k.floatOnlyDiffers)
      ASSERT_NE(expected, k.a - k.b * k.c / k.v);
    else
      ASSERT_NE(expected, float(double(k.a) - double(float(double(k.b) * double(k.c) / double(k.v)))));
    EXPECT_EQ(t.at(2, 2), expected);
    EXPECT_EQ(t.at(1, 2), float(double(k.c) / double(k.v)));
    EXPECT_EQ(t.at(1, 1), 1.0f);
    EXPECT_EQ(t.at(2, 1), 0.0f);
    EXPECT_EQ(t.basis[1], 1);
  }
}

TEST(SimplexMethod, PivotFlushesBelowToleranceButKeepsIt) {
  SimplexTableau<float> t;
  t.rhsColumn = 6;
  t.at(1, 1) = 1;  // pivot row: nothing flushed here
  t.at(1, 2) = 0.5f;
  t.at(1, 5) = 1e-7f;
  t.at(2, 1) = 1;
  t.at(2, 2) = 0.5f + 4e-6f;  // becomes about 4E-6: flushed
  t.at(3, 3) = 1e-5f;         // untouched by the elimination: stays
  t.at(3, 4) = 9.9e-6f;       // flushed even though the row's factor is 0
  t.at(3, 6) = -9.9e-6f;
  simplex::pivot(t, 1, 1);
  EXPECT_EQ(t.at(2, 2), 0.0f);
  EXPECT_FALSE(std::signbit(t.at(2, 2)));
  EXPECT_EQ(t.at(3, 3), 1e-5f);
  EXPECT_EQ(t.at(3, 4), 0.0f);
  EXPECT_EQ(t.at(3, 6), 0.0f);
  EXPECT_EQ(t.at(1, 5), 1e-7f);
}

// A pivot row is divided without flushing; the next pivot flushes it even
// where its factor is 0.  Rows built from whole numbers need no flush until
// then, and a negated row's -0 cells are flushed to +0 like any other.
TEST(SimplexMethod, PivotRowIsFlushedByTheNextPivot) {
  const FormulationProblem problem =
      problemOf({{4, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}}, {1.0f, 1.0f}, {8, 6, 0, 0, 0, 0, 0});
  SimplexTableau<float> t;
  simplex::buildTableau(problem, 7, t);
  EXPECT_FALSE(t.mayNeedFlush[1]);
  t.at(1, t.rhsColumn) = 3e-5f;  // divides to below 1E-5
  simplex::pivot(t, 1, 1);
  EXPECT_EQ(t.at(1, t.rhsColumn), float(3e-5 / 4.0));  // the pivot row keeps it
  EXPECT_TRUE(t.mayNeedFlush[1]);
  ASSERT_EQ(t.at(1, 2), 0.0f);
  simplex::pivot(t, 2, 2);  // row 1's factor is 0: the flush alone
  EXPECT_EQ(t.at(1, t.rhsColumn), 0.0f);
  EXPECT_FALSE(t.mayNeedFlush[1]);

  const FormulationProblem negated =
      problemOf({{4, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}}, {1.0f, 1.0f}, {8, -6, 0, 0, 0, 0, 0});
  simplex::buildTableau(negated, 7, t);
  EXPECT_TRUE(std::signbit(t.at(2, 2)));  // -1 x 0
  EXPECT_TRUE(t.mayNeedFlush[2]);
  simplex::pivot(t, 1, 1);
  EXPECT_FALSE(std::signbit(t.at(2, 2)));
}

// Double cells flush at 1e-12 instead: what float cells would lose stays.
TEST(SimplexMethod, DoublePivotFlushesOnlyBelowOneInATrillion) {
  SimplexTableau<double> t;
  t.rhsColumn = 6;
  t.at(1, 1) = 1;
  t.at(1, 2) = 0.5;
  t.at(1, 5) = 1e-15;  // pivot row: nothing flushed here
  t.at(2, 1) = 1;
  t.at(2, 2) = 0.5 + 4e-6;  // about 4E-6 after elimination: kept
  t.at(2, 3) = 5e-13;       // factor row, below 1e-12: flushed
  t.at(3, 3) = 1e-12;       // factor 0 and exactly 1e-12: stays
  t.at(3, 4) = 9.9e-13;     // factor 0 and below: flushed
  t.at(3, 6) = 2e-6;        // float cells would flush this
  simplex::pivot(t, 1, 1);
  EXPECT_NEAR(t.at(2, 2), 4e-6, 1e-15);
  EXPECT_EQ(t.at(2, 3), 0.0);
  EXPECT_EQ(t.at(3, 3), 1e-12);
  EXPECT_EQ(t.at(3, 4), 0.0);
  EXPECT_EQ(t.at(3, 6), 2e-6);
  EXPECT_EQ(t.at(1, 5), 1e-15);
}

// An artificial variable left basic above 1E-5 makes the pass infeasible;
// when every such one is within 1e-3 of its row's target (at least 1) that
// may be round-off, a near miss.
TEST(SimplexMethod, NearMissIsRelativeToTheTarget) {
  struct NearMissCase {
    float level;     // of the basic artificial in row 1
    int16_t target;  // of row 1
    simplex::ArtificialCheck check;
  };
  const NearMissCase cases[] = {
      {0.05f, 100, simplex::ArtificialCheck::NearMiss},
      {0.05f, -100, simplex::ArtificialCheck::NearMiss},  // by the magnitude of the target
      {0.05f, 10, simplex::ArtificialCheck::Infeasible},
      {0.0009f, 0, simplex::ArtificialCheck::NearMiss},  // at least 1e-3 x 1
      {0.0011f, 0, simplex::ArtificialCheck::Infeasible},
  };
  for (const NearMissCase& k : cases) {
    SimplexTableau<float> t;
    t.lastNonArtificial = 1;
    t.rhsColumn = 9;
    for (int r = 1; r <= 7; ++r) t.basis[r] = 1 + r;  // every row's artificial
    t.at(1, 9) = k.level;
    PerNutrientForm<int16_t> target{};
    target[NutrientForm::nQuick] = k.target;
    simplex::MethodRun run;
    EXPECT_EQ(simplex::driveOutArtificials(t, target, run), k.check) << k.level << " of " << k.target;
  }
}

TEST(SimplexMethod, ZeroLevelArtificialWithoutEntriesStaysBasic) {
  // Row 2 has no content in any candidate: its artificial stays at zero.
  const FormulationProblem problem =
      problemOf({{5, 0, 0, 0, 0, 0, 0}, {4, 0, 1, 0, 0, 0, 0}}, {3.0f, 2.0f}, {20, 0, 0, 0, 0, 0, 0});
  SimplexTableau<float> t;
  const auto run = simplex::runTwoPhase(problem, t, RoundOffPolicy::Report);
  ASSERT_EQ(run.end, MethodEnd::Optimal);
  EXPECT_EQ(run.pass, 1);
  EXPECT_EQ(t.basis[2], 2 + 2);
  EXPECT_EQ(t.at(2, t.rhsColumn), 0.0f);
  EXPECT_EQ(t.basis[1], 1);
  EXPECT_EQ(t.at(1, t.rhsColumn), 4.0f);
}

TEST(SimplexMethod, NegativeTargetRowIsStoredNegated) {
  const FormulationProblem problem = problemOf({{-10, 2, 0, 0, 0, 0, 0}}, {1.0f}, {-50, 0, 0, 0, 0, 0, 0});
  SimplexTableau<float> t;
  simplex::buildTableau(problem, 0, t);
  EXPECT_EQ(t.at(1, 1), 10.0f);
  EXPECT_EQ(t.at(1, 2), 1.0f);  // surplus of row 1, sign turned
  EXPECT_EQ(t.at(1, t.rhsColumn), 50.0f);
  EXPECT_EQ(t.at(phaseOneRow, 1), -12.0f);
  EXPECT_EQ(t.at(phaseOneRow, 2), -1.0f);
  EXPECT_EQ(t.at(phaseOneRow, 3), 1.0f);

  // Exactly: -10 x = -50 and 2 x = 0 clash; as minimums x = 0 will do.
  auto run = simplex::runTwoPhase(problem, t, RoundOffPolicy::Report);
  ASSERT_EQ(run.end, MethodEnd::Optimal);
  EXPECT_EQ(run.pass, 2);
  EXPECT_EQ(t.at(costRow, t.rhsColumn), 0.0f);

  const FormulationProblem exact = problemOf({{-10, 0, 0, 0, 0, 0, 0}}, {3.0f}, {-50, 0, 0, 0, 0, 0, 0});
  run = simplex::runTwoPhase(exact, t, RoundOffPolicy::Report);
  ASSERT_EQ(run.end, MethodEnd::Optimal);
  EXPECT_EQ(run.pass, 1);
  EXPECT_EQ(t.basis[1], 1);
  EXPECT_EQ(t.at(1, t.rhsColumn), 5.0f);
  EXPECT_EQ(t.at(costRow, t.rhsColumn), -15.0f);
}

// A bounded phase where the most attractive column has no leaving row.
SimplexTableau<float> tableauWithDeadColumn() {
  SimplexTableau<float> t;
  t.lastNonArtificial = 2;
  t.rhsColumn = 3;
  for (int r = 1; r <= 7; ++r) t.basis[r] = 10 + r;
  t.at(phaseOneRow, 1) = -5;
  t.at(1, 1) = 1e-6f;
  t.at(phaseOneRow, 2) = -1;
  t.at(1, 2) = 2;
  t.at(1, 3) = 4;
  return t;
}

TEST(SimplexMethod, BoundedPhaseBlocksRoundOffColumn) {
  SimplexTableau<float> t = tableauWithDeadColumn();
  simplex::MethodRun run;
  EXPECT_EQ(simplex::runPhase(t, phaseOneRow, true, RoundOffPolicy::Tolerate, run), simplex::PhaseEnd::Finished);
  EXPECT_EQ(run.blockedColumns, 1);
  EXPECT_EQ(run.pivots, 1);
  EXPECT_EQ(t.basis[1], 2);

  t = tableauWithDeadColumn();
  EXPECT_EQ(simplex::runPhase(t, phaseOneRow, true, RoundOffPolicy::Report, run), simplex::PhaseEnd::BlockedColumn);
  t = tableauWithDeadColumn();
  EXPECT_EQ(simplex::runPhase(t, phaseOneRow, false, RoundOffPolicy::Tolerate, run), simplex::PhaseEnd::Unbounded);
}

// Beale's example cycles under the steepest rule with lowest-row ties; the
// phase must escape by the lowest-index rule and reach the optimum -5/4.
TEST(SimplexMethod, DegenerateCycleIsLeftByLowestIndexRule) {
  SimplexTableau<double> t;
  t.lastNonArtificial = 7;
  t.rhsColumn = 8;
  // Columns 1..3 slacks, 4..7 the variables.
  const double rows[3][8] = {{1, 0, 0, 0.25, -8, -1, 9, 0}, {0, 1, 0, 0.5, -12, -0.5, 3, 0}, {0, 0, 1, 0, 0, 1, 0, 1}};
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 8; ++c) t.at(r, c) = rows[r - 1][c - 1];
    t.basis[r] = r;
  }
  for (int r = 4; r <= 7; ++r) t.basis[r] = 20 + r;  // empty rows, out of the way
  t.at(costRow, 4) = -0.75;
  t.at(costRow, 5) = 20;
  t.at(costRow, 6) = -0.5;
  t.at(costRow, 7) = 6;
  simplex::MethodRun run;
  ASSERT_EQ(simplex::runPhase(t, costRow, true, RoundOffPolicy::Tolerate, run), simplex::PhaseEnd::Finished);
  EXPECT_GT(run.pivots, simplex::steepestPivotLimit);
  EXPECT_NEAR(t.at(costRow, 8), 1.25, 1e-9);  // minus the objective
}

// The check of the flush rule that runs on every optimal tableau: it finds a
// cell the flush would change in a row not marked for it, and only there.
TEST(SimplexMethod, TheFlushCheckFindsAnUnflushedCellOfAnUnmarkedRow) {
  const FormulationProblem problem = problemOf({{10, 0, 0, 20, 0, 0, 0}}, {100.0f}, {100, 0, 0, 100, 0, 0, 0});
  SimplexTableau<float> t;
  simplex::buildTableau(problem, 0, t);
  ASSERT_TRUE(simplex::flushedRowsHold(t));
  struct Case {
    int row, column;
    float planted;
    bool holds;
  };
  // Column 12 is an artificial one (never read, so not kept), 16 is RC.
  const Case cases[] = {
      {2, 1, -0.0f, false}, {2, 1, 1e-6f, false},       {2, 1, -1e-6f, false}, {2, 1, 1e-5f, true},
      {2, 1, 0.0f, true},   {costRow, 3, 1e-7f, false}, {2, 16, -0.0f, false}, {2, 12, 1e-7f, true},
  };
  for (const Case& c : cases) {
    SimplexTableau<float> planted = t;
    planted.at(c.row, c.column) = c.planted;
    EXPECT_EQ(simplex::flushedRowsHold(planted), c.holds) << c.row << "," << c.column << ": " << c.planted;
    planted.mayNeedFlush[c.row] = true;  // a marked row may hold it
    EXPECT_TRUE(simplex::flushedRowsHold(planted));
  }
  SimplexTableau<float> over = t;
  over.at(phaseOneRow, 1) = 1e-7f;
  EXPECT_FALSE(simplex::flushedRowsHold(over));
  over.phaseOneOver = true;  // its row is no longer kept
  EXPECT_TRUE(simplex::flushedRowsHold(over));
}

}  // namespace
