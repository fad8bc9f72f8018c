#include "formulation/results_report.h"

#include <bit>
#include <cmath>
#include <limits>

#include "tests/formulation/formulation_fixture.h"

namespace {

const std::string kRule(79, '-');

struct ResultsReportTest : FormulationFixture {
  void SetUp() override {
    FormulationFixture::SetUp();
    for (int k = 1; k <= 7; ++k) problem.targetText[k] = "0";
    result.outcome = SolveOutcome::Optimal;
    // Rows without a candidate keep artificial or surplus columns, beyond N.
    for (int r = 1; r <= 7; ++r) result.basisColumn[r] = 90 + r;
  }

  void addCandidate(const std::string& name, const std::array<int16_t, 7>& content, float cost) {
    CandidateFertiliser& c = problem.candidates[++problem.candidateCount];
    c.name = name;
    c.name.resize(20, ' ');
    for (int k = 0; k < 7; ++k) c.content[k + 1] = content[k];
    c.costPerQuintal = cost;
  }
  void basic(int row, int candidate, float quantity) {
    result.basisColumn[row] = candidate;
    result.rowRhs[row] = quantity;
  }
  void show() {
    terminal.type("x");
    console.setColour(14, 0);
    showResults(console, result, problem);
  }

  FormulationProblem problem;
  SolveResult result;
};


TEST_F(ResultsReportTest, QuantitiesAtOrBelowTheShownMinimumGetNoLineButCountInTheTotal) {
  const float justAbove = std::nextafter(simplex::minimumShownQuantity, 1.0f);
  addCandidate("Sotto", {10, 0, 0, 0, 0, 0, 0}, 100);
  addCandidate("Al limite", {10, 0, 0, 0, 0, 0, 0}, 100);
  addCandidate("Sopra", {0, 99, 0, 0, 0, 0, 0}, 100);
  addCandidate("Nulla", {0, 0, 1, 0, 0, 0, 0}, 100);
  basic(1, 1, 0.005f);
  basic(2, 2, std::bit_cast<float>(uint32_t{0x3C23D70A}));  // 0.01: not shown
  basic(3, 3, justAbove);
  basic(4, 4, 0.0f);
  result.costRhs = -3.0f;

  show();

  EXPECT_EQ(row(5), candidateRow("Sopra", "     0.01", "       1.00  ", "    0    1    0    0    0    0    0"));
  EXPECT_EQ(row(6), padded(kRule));
  EXPECT_EQ(row(7), totalsRow("      3.00", "    0    1    0    0    0    0    0"));
  EXPECT_EQ(row(8), objectiveRow(kNoUnits));
}

// The line of a candidate comes from the first row that holds it above the
// shown minimum, and a candidate gets one line however many rows hold it.
TEST_F(ResultsReportTest, FirstRowHoldingTheCandidateAboveTheMinimumGivesItsOnlyLine) {
  addCandidate("Ripreso", {10, 0, 0, 0, 0, 0, 0}, 100);
  addCandidate("Doppio", {0, 10, 0, 0, 0, 0, 0}, 100);
  basic(1, 1, 0.005f);  // too little: the search goes on
  basic(2, 2, 1.5f);
  basic(3, 1, 2.0f);    // candidate 1's line
  basic(4, 2, 4.0f);    // candidate 2 already has its line from row 2
  result.costRhs = -350.0f;

  show();

  EXPECT_EQ(row(5), candidateRow("Ripreso", "     2.00", "     200.00  ", "   20    0    0    0    0    0    0"));
  EXPECT_EQ(row(6), candidateRow("Doppio", "     1.50", "     150.00  ", "    0   15    0    0    0    0    0"));
  EXPECT_EQ(row(7), padded(kRule));
  EXPECT_EQ(row(8), totalsRow("    350.00", "   20   15    0    0    0    0    0"));
}

TEST_F(ResultsReportTest, UnitsAreTheDoubleProductRoundedHalfToEven) {
  // 3 x 0.8333334f is 2.5000001 in double but exactly 2.5 once rounded to a
  // float, which would then go to the even 2.
  const float nearHalf = std::bit_cast<float>(uint32_t{0x3F555556});
  addCandidate("A", {1, 1, 3, 0, 0, 0, 0}, 1);
  addCandidate("B", {1, 0, 0, 0, 0, 0, 0}, 1);
  addCandidate("C", {0, 0, 3, 0, 0, 0, 0}, 1);
  basic(1, 1, 2.5f);  // 2.5 -> 2, 2.5 -> 2, 7.5 -> 8
  basic(2, 2, 3.5f);  // 3.5 -> 4
  basic(3, 3, nearHalf);
  result.costRhs = -6.8333335f;

  show();

  EXPECT_EQ(cells(5, 45, 35), "    2    2    8    0    0    0    0");
  EXPECT_EQ(cells(6, 45, 35), "    4    0    0    0    0    0    0");
  EXPECT_EQ(cells(7, 45, 35), "    0    0    3    0    0    0    0");
  EXPECT_EQ(row(8), padded(kRule));
  EXPECT_EQ(row(9), totalsRow("      6.83", "    6    2   11    0    0    0    0"));
}

TEST_F(ResultsReportTest, LineCostIsTheProductRoundedToSingle) {
  // 3 x 0.335f is 1.005000025 exactly, which would show 1.01; rounded to a
  // float it is 1.00499999523 and shows 1.00.
  addCandidate("Arrotondato", {0, 0, 0, 0, 0, 0, 0}, 0.335f);
  addCandidate("Caro", {0, 0, 0, 0, 0, 0, 0}, 1000000.0f);
  basic(1, 1, 3.0f);
  basic(2, 2, 200.0f);  // 200,000,000 grows into the "%" form
  result.costRhs = -1.0f;

  show();

  EXPECT_EQ(row(5), candidateRow("Arrotondato", "     3.00", "       1.00  ", kNoUnits));
  EXPECT_EQ(cells(6, 23, 26), "   200.00%200,000,000.00  ");
  EXPECT_EQ(cells(6, 49, 32), kNoUnits.substr(0, 32));
  EXPECT_EQ(row(7), padded(kNoUnits.substr(32)));  // wrapped on, the screen does not scroll
  EXPECT_EQ(row(8), padded(kRule));
}

TEST_F(ResultsReportTest, NegativeZeroTotalCostShowsAsZero) {
  result.costRhs = 0.0f;  // minus zero once negated
  show();
  EXPECT_EQ(row(5), padded(kRule));
  EXPECT_EQ(row(6), totalsRow("      0.00", kNoUnits));
}

TEST_F(ResultsReportTest, UnitsBeyondSixteenBitsAreShownAtTheirTrueSize) {
  addCandidate("Grande", {99, 99, 0, 0, 0, 0, 0}, 1);
  addCandidate("Enorme", {0, 0, 99, 0, 0, 0, 0}, 1);
  basic(1, 1, 400.0f);   // 39600 units: more than 16 bits hold
  basic(2, 2, 2000.0f);  // 198000 units: more than the field holds
  result.costRhs = -2400.0f;

  show();

  EXPECT_EQ(cells(5, 45, 15), "3960039600    0");
  EXPECT_EQ(cells(6, 45, 17), "    0    0%198000");  // the field's overflow mark
  EXPECT_EQ(row(7), padded("0"));                     // the longer line wrapped
  EXPECT_EQ(row(8), padded(kRule));
  EXPECT_EQ(cells(9, 45, 17), "3960039600%198000");  // totals
  EXPECT_TRUE(formulationErrors().empty());
}

// A name read from a damaged catalogue is shown byte for byte: its control
// bytes neither clear the report nor move its columns.
TEST_F(ResultsReportTest, ControlBytesInANameAreShownAsGlyphs) {
  const std::string name = std::string("N\x0c\x0b\x1f\x1e\x07\x0d\x0a\x09\x1c\x1d") + "ome";
  addCandidate(name, {10, 0, 0, 0, 0, 0, 0}, 100);
  basic(1, 1, 2.0f);
  result.costRhs = -200.0f;
  show();
  EXPECT_EQ(cells(1, 35, 10), "RISULTATI:");
  EXPECT_EQ(row(5), candidateRow(name, "     2.00", "     200.00  ", "   20    0    0    0    0    0    0"));
  EXPECT_EQ(row(6), padded(kRule));
  EXPECT_EQ(terminal.bells(), 2);  // the report's own two
}

TEST_F(ResultsReportTest, ObjectiveLineShowsTheValueOfEachTargetText) {
  const std::array<std::string, 7> texts{"100", "0", "\x1b", " -5", "  3", "999", "abc"};
  for (int k = 0; k < 7; ++k) problem.targetText[k + 1] = texts[k];
  show();
  EXPECT_EQ(row(7), objectiveRow("  100    0    0   -5    3  999    0"));
}

}  // namespace
