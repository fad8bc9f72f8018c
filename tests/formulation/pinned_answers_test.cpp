// Problems whose answer went wrong once, each with the answer pinned: the
// outcome, the pass, why the double cells were needed, the total cost bit for
// bit, and how close it is to the exact optimum (worked out in rational
// arithmetic).  One problem for each rule that keeps an answer right.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "formulation/simplex_solver.h"
#include "tests/formulation/problem_block.h"

namespace {

// Solves a handful of stored least-cost problems again and compares each result with recorded
// values, so that a change in the solver's route or rounding shows up even when the mix stays
// right. Every case holds its problem as text, which problem_block::parse turns into a
// FormulationProblem for solveLeastCost. The bit pattern guards the exact arithmetic, while the
// exact optimum guards the quality of the answer. A second test checks the text reader itself,
// since a misread block would pin the wrong problem.
struct PinnedCase {
  const char* name;
  const char* block;
  // 1 when the mix meets the targets exactly, 2 when they are taken as minimums.
  int pass;
  WiderCellsReason widerCells;
  uint32_t costRowRhsBits;  // T(9, RC) as shown
  // Written as a positive cost, while the cost row holds the negated total: 0xC480112D is about
  // -1024.536743, against 1024.536775 here.
  double exactOptimum;
};

// In the first case the targets are ten times the third product, so ten quintals of it meet them
// exactly at 1078.20, yet a blend costs only 1024.54.
const PinnedCase pinnedCases[] = {
    {"a verified float mix 5% above the optimum: its certificate fails",
     "N 8\n"
     "C 78 49 34 0 0 0 0 0.00\n"
     "C 0 79 0 0 0 71 4 28.29\n"
     "C 59 96 53 82 0 0 0 107.82\n"
     "C 91 0 0 84 0 93 0 91.59\n"
     "C 0 0 97 51 23 0 65 53.06\n"
     "C 0 46 0 29 0 0 0 24.41\n"
     "C 0 47 76 0 0 0 0 98.95\n"
     "C 0 0 0 93 0 0 0 74.78\n"
     "T 590 960 530 820 0 0 0\n",
     1, WiderCellsReason::FailedCertificate, 0xC480112D, 1024.536775},
    {"the double run kept a mix at 371.73 where 0 will do",
     "N 7\n"
     "C 0 0 19 1 96 0 46 99497.00\n"
     "C 16 21 0 9 0 0 40 1502.66\n"
     "C 25 0 66 77 55 18 27 31.03\n"
     "C 0 33 0 0 62 85 10 40513.38\n"
     "C 0 4 55 0 21 0 92 83.26\n"
     "C 94 0 0 0 69 58 0 10454.50\n"
     "C 93 48 3 97 6 85 29 0.00\n"
     "T 207 545 26 -18 727 0 558\n",
     2, WiderCellsReason::FailedCheck, 0xB17CE800, 0.0},
    {"the double run gave up on a solvable problem",
     "N 6\n"
     "C 0 0 0 86 0 0 0 45.70\n"
     "C 58 0 40 45 0 0 0 72.78\n"
     "C 0 0 97 45 18 11 0 81.91\n"
     "C 0 0 0 29 82 15 30 79.36\n"
     "C 0 0 95 0 0 89 97 94.19\n"
     "C 0 58 35 0 0 92 36 0.00\n"
     "T 524 0 912 803 612 136 552\n",
     2, WiderCellsReason::FailedCheck, 0xC4A82F6F, 1345.482315},
    {"near miss relative to the target: exact targets met, not minimums",
     "N 17\n"
     "C 68 55 0 88 89 49 0 61.95\n"
     "C 14 0 74 81 3 61 0 30.16\n"
     "C 0 41 65 0 0 0 6 169.22\n"
     "C 0 70 44 0 3 19 0 22.65\n"
     "C 68 55 0 88 89 49 0 61.95\n"
     "C 0 0 76 56 0 12 0 43.84\n"
     "C 0 0 53 26 54 0 0 66.97\n"
     "C 0 0 0 0 23 77 89 127.92\n"
     "C 68 55 0 88 89 49 0 61.95\n"
     "C 70 20 0 0 0 0 68 118.61\n"
     "C 95 25 0 19 9 96 0 41.09\n"
     "C 0 0 0 0 23 77 89 127.92\n"
     "C 0 85 0 36 77 0 0 32.27\n"
     "C 0 0 0 0 0 0 0 125.60\n"
     "C 0 0 0 0 0 0 0 143.30\n"
     "C 50 0 78 56 0 0 0 83.93\n"
     "C 50 51 47 32 0 39 0 109.34\n"
     "T 95 66 65 19 78 327 273\n",
     1, WiderCellsReason::NearMissInfeasible, 0xC414847B, 594.0699959},
    {"double cells flushed at 1e-12 reach the free mix",
     "N 8\n"
     "C 84 7 0 0 0 45 55 0.00\n"
     "C 0 0 0 5 10 75 22 49595.97\n"
     "C 0 11 88 0 0 0 66 0.00\n"
     "C 0 11 88 0 0 0 66 0.00\n"
     "C 81 4 47 0 0 6 98 4732.30\n"
     "C 0 70 0 20 69 0 84 75587.49\n"
     "C 0 0 93 64 0 0 0 0.00\n"
     "C 0 0 93 64 0 0 0 0.00\n"
     "T 0 609 23 322 0 242 976\n",
     2, WiderCellsReason::BlockedColumn, 0x30B00000, 0.0},
};

TEST(PinnedAnswers, EachRuleKeepsItsProblemRight) {
  for (const PinnedCase& k : pinnedCases) {
    const FormulationProblem problem = problem_block::parse(k.block);
    // A block that cannot be read comes back with a count of -1 and stops here. The assertion
    // leaves the whole test, so later cases are not run.
    ASSERT_GE(problem.candidateCount, 1) << k.name;
    const SolveResult result = solveLeastCost(problem);
    ASSERT_EQ(result.outcome, SolveOutcome::Optimal) << k.name;
    EXPECT_EQ(result.pass, k.pass) << k.name;
    EXPECT_EQ(result.widerCells, k.widerCells) << k.name;
    // Compared as integers, so a difference in the last bit or in the sign of a near-zero total
    // fails, though the tolerance below would accept it.
    EXPECT_EQ(std::bit_cast<uint32_t>(result.tableau.costRowRhs()), k.costRowRhsBits) << k.name;
    EXPECT_TRUE(result.certificate.holds) << k.name;
    // Each of these answers comes from the double cells.
    EXPECT_LE(std::fabs(-double(result.tableau.costRowRhs()) - k.exactOptimum), 1e-6 * std::max(1.0, k.exactOptimum))
        << k.name;
  }
}

TEST(PinnedAnswers, BlocksReadAsWritten) {
  // Tied to the first table entry: a case inserted ahead of it breaks these expectations.
  const FormulationProblem problem = problem_block::parse(pinnedCases[0].block);
  ASSERT_EQ(problem.candidateCount, 8);
  // Candidates count from 1, so index 3 is the third C line.
  EXPECT_EQ(problem.candidates[3].content, (PerNutrientForm<int16_t>{{59, 96, 53, 82, 0, 0, 0}}));
  EXPECT_EQ(problem.candidates[3].costPerQuintal, 107.82f);
  EXPECT_EQ(problem.target, (PerNutrientForm<int16_t>{{590, 960, 530, 820, 0, 0, 0}}));
  // Two candidates are announced but one is given; the reader meets T where it wants the second C
  // and reports -1.
  EXPECT_EQ(problem_block::parse("N 2\nC 1 2 3 4 5 6 7 1.0\nT 0 0 0 0 0 0 0\n").candidateCount, -1);
}

}  // namespace
