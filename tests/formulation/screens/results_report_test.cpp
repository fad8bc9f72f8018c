#include "formulation/screens/results_report.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "formulation/explain_answer.h"
#include "formulation/report_figures.h"
#include "formulation/results_explanation.h"
#include "tests/formulation/formulation_fixture.h"
#include "tests/formulation/random_problems.h"

namespace {

const std::string kRule(79, '-');

struct ResultsReportTest : FormulationFixture {
  void SetUp() override {
    FormulationFixture::SetUp();
    problem.targetText.fill("0");
    result.outcome = SolveOutcome::Optimal;
    // Rows without a candidate keep artificial or surplus columns, beyond N.
    for (int r = 1; r <= 7; ++r) result.tableau.basisColumn[r] = 90 + r;
  }

  void addCandidate(const std::string& name, const std::array<int16_t, 7>& content, float cost) {
    CandidateFertiliser& c = problem.candidates[++problem.candidateCount];
    c.name = name;
    c.name.resize(20, ' ');
    c.content.byForm = content;
    c.costPerQuintal = cost;
  }
  void basic(int row, int candidate, float quantity) {
    result.tableau.basisColumn[row] = candidate;
    result.tableau.rowRhs[row] = quantity;
  }
  // Each candidate's quantity as the solver gives it: from the first row
  // that holds it above the shown minimum, else the first that holds it.
  void fillShownQuantities() {
    for (int c = 1; c <= problem.candidateCount; ++c) {
      std::optional<float> first, above;
      for (int r = 1; r <= 7; ++r) {
        if (result.tableau.basisColumn[r] != c) continue;
        if (!first) first = result.tableau.rowRhs[r];
        if (!above && result.tableau.rowRhs[r] > simplex::minimumShownQuantity) above = result.tableau.rowRhs[r];
      }
      result.shownQuantity[size_t(c)] = above.value_or(first.value_or(0.0f));
    }
  }
  void show() {
    fillShownQuantities();
    result.shownTotal = -result.tableau.costRhs;
    terminal.type("x");
    console.setColour(14, 0);
    drawResults(console, reportRows(problem, reportFigures(result, problem), explanation));
    waitKeyThenMainMenu(console);
  }

  FormulationProblem problem;
  SolveResult result;
  AnswerExplanation explanation;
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
  result.tableau.costRhs = -3.0f;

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
  basic(3, 1, 2.0f);  // candidate 1's line
  basic(4, 2, 4.0f);  // candidate 2 already has its line from row 2
  result.tableau.costRhs = -350.0f;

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
  result.tableau.costRhs = -6.8333335f;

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
  result.tableau.costRhs = -1.0f;

  show();

  EXPECT_EQ(row(5), candidateRow("Arrotondato", "     3.00", "       1.00  ", kNoUnits));
  EXPECT_EQ(cells(6, 23, 26), "   200.00%200,000,000.00  ");
  EXPECT_EQ(cells(6, 49, 32), kNoUnits.substr(0, 32));
  EXPECT_EQ(row(7), padded(kNoUnits.substr(32)));  // wrapped on, the screen does not scroll
  EXPECT_EQ(row(8), padded(kRule));
}

TEST_F(ResultsReportTest, NegativeZeroTotalCostShowsAsZero) {
  result.tableau.costRhs = 0.0f;  // minus zero once negated
  show();
  EXPECT_EQ(row(5), padded(kRule));
  EXPECT_EQ(row(6), totalsRow("      0.00", kNoUnits));
}

TEST_F(ResultsReportTest, UnitsBeyondSixteenBitsAreShownAtTheirTrueSize) {
  addCandidate("Grande", {99, 99, 0, 0, 0, 0, 0}, 1);
  addCandidate("Enorme", {0, 0, 99, 0, 0, 0, 0}, 1);
  basic(1, 1, 400.0f);   // 39600 units: more than 16 bits hold
  basic(2, 2, 2000.0f);  // 198000 units: more than the field holds
  result.tableau.costRhs = -2400.0f;

  show();

  EXPECT_EQ(cells(5, 45, 15), "3960039600    0");
  EXPECT_EQ(cells(6, 45, 17), "    0    0%198000");  // the field's overflow mark
  EXPECT_EQ(row(7), padded("0"));                    // the longer line wrapped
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
  result.tableau.costRhs = -200.0f;
  show();
  EXPECT_EQ(cells(1, 35, 10), "RISULTATI:");
  EXPECT_EQ(row(5), candidateRow(name, "     2.00", "     200.00  ", "   20    0    0    0    0    0    0"));
  EXPECT_EQ(row(6), padded(kRule));
  EXPECT_EQ(terminal.bells(), 2);  // the report's own two
}

TEST_F(ResultsReportTest, ObjectiveLineShowsTheValueOfEachTargetText) {
  const std::array<std::string, 7> texts{"100", "0", "\x1b", " -5", "  3", "999", "abc"};
  problem.targetText.byForm = texts;
  show();
  EXPECT_EQ(row(7), objectiveRow("  100    0    0   -5    3  999    0"));
}

}  // namespace

// The explanation below the objective line, from an explanation made by
// hand: its figures as they are, the screen as it shows them.
struct ExplanationTest : ResultsReportTest {
  void explain(int pass, const std::array<double, 7>& marginalCosts) {
    result.pass = pass;
    explanation.pass = pass;
    explanation.certified = true;
    for (NutrientForm form : nutrientForms) explanation.marginalCosts[form] = {marginalCosts[size_t(form)], pass};
  }
  void enters(int candidate, double price) {
    explanation.entries.push_back({candidate, EntryKind::BelowPrice, price, NutrientForm::nQuick});
  }
  void neverEnters(int candidate) { explanation.entries.push_back({candidate, EntryKind::AtNoPrice, 0.0, {}}); }
  void expectRowsEmptyFrom(int first) {
    for (int r = first; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
  }
  void expectYellowOnBlack(int first, int last) {
    for (int r = first; r <= last; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), 14) << "row " << r << " column " << c;
  }
  static std::string entryRow(std::string name, const std::string& cost, const std::string& rest) {
    name.resize(20, ' ');
    return padded(" " + name + "  ora " + cost + " \xEE/Ql" + rest);
  }
  static std::string entry(const std::string& name, const std::string& cost, const std::string& threshold) {
    return entryRow(
        name, cost,
        threshold.empty() ? "  non conviene a nessun prezzo" : "  conviene sotto " + threshold + " \xEE/Ql");
  }
};

TEST_F(ExplanationTest, ExactPassWithNegativeMarginalCostsAndNothingUnused) {
  addCandidate("Binario", {10, 10, 0, 0, 0, 0, 0}, 10);
  addCandidate("Nitrato", {10, 0, 0, 0, 0, 0, 0}, 20);
  basic(1, 2, 1.0f);
  basic(2, 1, 1.0f);
  result.tableau.costRhs = -30.0f;
  explain(1, {2.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  explanation.marginalCosts[NutrientForm::pSlow] = {};

  show();

  EXPECT_EQ(row(9), objectiveRow(kNoUnits));
  EXPECT_EQ(row(10), padded(""));
  EXPECT_EQ(row(11), padded(" Obiettivi rispettati esattamente."));
  EXPECT_EQ(row(12), marginalCostRow(" 2.00 -1.0 0.00 0.00 n.d. 0.00 0.00"));
  expectRowsEmptyFrom(13);
  expectYellowOnBlack(10, 24);
}

// Each value keeps to four characters, so a blank always parts two; the
// forms answered in the other pass are named on the line below.
TEST_F(ExplanationTest, MinimumsPassShowsEachNumberOfDecimalsAndThePassChange) {
  explain(2, {12.345, 0.0, 123.45, -4e-6, 99999.0, 1234.56, -250000.0});
  explanation.marginalCosts[NutrientForm::nMedium].pass = 1;
  explanation.marginalCosts[NutrientForm::kSulphate].pass = 1;
  show();
  EXPECT_EQ(row(7), objectiveRow(kNoUnits));
  EXPECT_EQ(row(8), padded(""));
  EXPECT_EQ(row(9), padded(" Obiettivi esatti impossibili: rispettati come minimi."));
  EXPECT_EQ(row(10), marginalCostRow(" 12.3 0.00  123 0.00 **** 1235 ****"));
  EXPECT_EQ(row(11), padded(" Con un'unit\x85 in pi\x97 cambia il passo: NM, KS"));
  expectRowsEmptyFrom(12);
}

// At most four entry lines, in the order of the explanation; each price
// rounded down to the cent, the candidate's own price as it shows.
TEST_F(ExplanationTest, AtMostFourEntryLinesInTheirOrder) {
  addCandidate("Usato", {46, 0, 0, 0, 0, 0, 0}, 62);
  addCandidate("Quasi", {40, 0, 0, 0, 0, 0, 0}, 60);
  addCandidate("Caro", {20, 0, 0, 0, 0, 0, 0}, 100);
  addCandidate("Minimo", {46, 0, 0, 0, 0, 0, 0}, 57.32f);
  addCandidate("Inutile", {0, 0, 0, 0, 0, 0, 0}, 5);
  addCandidate("Medio", {30, 0, 0, 0, 0, 0, 0}, 50);
  basic(1, 1, 2.0f);
  basic(2, 4, 0.01f);
  result.tableau.costRhs = -124.0f;
  explain(1, {62.0 / 46.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  enters(4, double(57.32f));
  enters(2, 53.91304347826087);
  enters(6, 40.43478260869565);
  enters(3, 26.9999);
  neverEnters(5);

  show();

  EXPECT_EQ(row(5), candidateRow("Usato", "     2.00", "     124.00  ", "   92    0    0    0    0    0    0"));
  EXPECT_EQ(row(8), objectiveRow(kNoUnits));
  EXPECT_EQ(row(10), padded(" Obiettivi rispettati esattamente."));
  EXPECT_EQ(row(11), marginalCostRow(" 1.35 0.00 0.00 0.00 0.00 0.00 0.00"));
  EXPECT_EQ(row(12), padded(" Per entrare nella miscela:"));
  EXPECT_EQ(row(13), entry("Minimo", "      57.32", "      57.32"));
  EXPECT_EQ(row(14), entry("Quasi", "      60.00", "      53.91"));
  EXPECT_EQ(row(15), entry("Medio", "      50.00", "      40.43"));
  EXPECT_EQ(row(16), entry("Caro", "     100.00", "      26.99"));
  expectRowsEmptyFrom(17);
  expectYellowOnBlack(9, 24);
}

TEST_F(ExplanationTest, NoPriceAtAllOrAFormAskedAtZero) {
  addCandidate("Usato", {46, 0, 0, 0, 0, 0, 0}, 62);
  addCandidate("Potassio", {0, 0, 0, 0, 0, 60, 0}, 52);
  addCandidate("Binario", {10, 10, 0, 0, 0, 0, 0}, 40);
  basic(1, 1, 1.0f);
  result.tableau.costRhs = -62.0f;
  explain(1, {62.0 / 46.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  explanation.entries.push_back({3, EntryKind::FormNotAsked, 0.0, NutrientForm::nMedium});
  neverEnters(2);

  show();

  EXPECT_EQ(row(12), padded(" Per entrare nella miscela:"));
  EXPECT_EQ(row(13), entryRow("Binario", "      40.00", "  porta N Medio non richiesto"));
  EXPECT_EQ(row(14), entry("Potassio", "      52.00", ""));
  expectRowsEmptyFrom(15);
}

// An unused candidate's name is written as stored, each byte its glyph: a
// form feed or a cursor move in it neither clears the report nor moves it.
TEST_F(ExplanationTest, ControlBytesInAnUnusedNameAreShownAsGlyphs) {
  const std::string name = std::string("P\x0c\x0b\x1f\x1e\x07\x0d\x0a") + "tassio";
  addCandidate("Usato", {46, 0, 0, 0, 0, 0, 0}, 62);
  addCandidate(name, {0, 0, 0, 0, 0, 60, 0}, 52);
  basic(1, 1, 1.0f);
  result.tableau.costRhs = -62.0f;
  explain(2, {62.0 / 46.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  neverEnters(2);

  show();

  EXPECT_EQ(cells(1, 35, 10), "RISULTATI:");
  EXPECT_EQ(row(12), padded(" Per entrare nella miscela:"));
  EXPECT_EQ(row(13), entry(name, "      52.00", ""));
  expectRowsEmptyFrom(14);
  EXPECT_EQ(terminal.bells(), 2);
}

// The reason under a failure names the candidates as stored, too.
TEST_F(ResultsReportTest, ControlBytesInANamedReasonAreShownAsGlyphs) {
  const std::string name = std::string("R\x0c\x0b\x1f\x07") + "egalato";
  addCandidate(name, {10, 0, 0, 20, 0, 0, 0}, -100);
  result.outcome = SolveOutcome::Unreliable;
  result.costUnbounded = true;
  terminal.type("x");
  console.setColour(14, 0);
  console.moveCursor(22, 1);
  console.writeText("Confermi ? Si", PrintEnding::NewLine);
  showSolveFailure(console, result, problem);
  EXPECT_EQ(cells(21, 1, 13), "Confermi ? Si");  // one row up, as the message scrolled it
  EXPECT_EQ(cells(24, 2, 28), "Costo negativo: " + name);
  EXPECT_EQ(terminal.bells(), 1);
}

// Numbers the certificate did not prove are never shown: only the pass.
TEST_F(ExplanationTest, AnUncertifiedAnswerShowsOnlyThePass) {
  addCandidate("Usato", {46, 0, 0, 0, 0, 0, 0}, 62);
  addCandidate("Altro", {46, 0, 0, 0, 0, 0, 0}, 70);
  basic(1, 1, 1.0f);
  result.tableau.costRhs = -62.0f;
  explain(1, {62.0 / 46.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  neverEnters(2);
  explanation.certified = false;

  show();

  EXPECT_EQ(row(10), padded(" Obiettivi rispettati esattamente."));
  expectRowsEmptyFrom(11);
}

// Seven candidate lines and the totals, all wrapping, push the objective
// line to row 22: the explanation keeps to the rows left (the pass on row 24,
// without its line end) and the screen never scrolls.
TEST_F(ExplanationTest, LinesThatWouldPassRow24AreLeftOut) {
  for (int c = 1; c <= 7; ++c) {
    addCandidate("Grande", {99, 0, 0, 0, 0, 0, 0}, 1);
    basic(c, c, 2000.0f);  // 198000 units: each line wraps onto the next row
  }
  addCandidate("Escluso", {1, 0, 0, 0, 0, 0, 0}, 1);
  result.tableau.costRhs = -14000.0f;
  explain(2, {0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  enters(8, 0.01);

  show();

  EXPECT_EQ(row(1), padded(std::string(34, ' ') + "RISULTATI:"));
  EXPECT_EQ(row(22), objectiveRow(kNoUnits));
  EXPECT_EQ(row(23), padded(""));
  EXPECT_EQ(row(24), padded(" Obiettivi esatti impossibili: rispettati come minimi."));
  EXPECT_EQ(console.cursorRow(), 24);
}

// Every answer of the solver's random sets drawn on the model: the
// explanation stands two rows below the objective line in its order, and
// nothing ever scrolls the title away.
TEST_F(ExplanationTest, RandomAnswersKeepTheLayout) {
  const std::string objectiveLabel = " Unit\x85        Obiettivo/Ha. :";
  const std::string marginalLabel = " Costo di un'unit\x85 in pi\x97   :";
  int shown = 0, withEntries = 0;
  auto check = [&](const FormulationProblem& random, const char* set, uint32_t seed) {
    const SolveResult answer = solveLeastCost(random);
    if (answer.outcome != SolveOutcome::Optimal) return;
    problem = random;
    result = answer;
    explanation = explainAnswer(random, answer);
    show();
    ++shown;
    ASSERT_EQ(row(1), padded(std::string(34, ' ') + "RISULTATI:")) << set << " " << seed;
    int objective = 5;
    while (objective < 24 && cells(objective, 1, 29) != objectiveLabel) ++objective;
    ASSERT_LT(objective, 24) << set << " " << seed;
    EXPECT_EQ(row(objective + 1), padded("")) << set << " " << seed;
    EXPECT_EQ(row(objective + 2), padded(passLine(answer.pass))) << set << " " << seed;
    EXPECT_EQ(cells(objective + 3, 1, 29), marginalLabel) << set << " " << seed;
    const int heading = cells(objective + 4, 1, 10) == " Con un'un" ? objective + 5 : objective + 4;
    if (cells(heading, 1, 27) == " Per entrare nella miscela:") ++withEntries;
  };
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    check(random_problems::realisticProblem(seed), "realistic", seed);
    check(random_problems::hardProblem(seed), "hard", seed);
    check(random_problems::hundredCandidateProblem(seed), "100 candidates", seed);
  }
  EXPECT_GT(shown, 1000);
  EXPECT_GT(withEntries, 500);
}

// Prices in the millions grow both fields of a price line by two: 80
// characters.  The third such line lands on row 24 and ends in column 80;
// the bell after it must not scroll the screen.
TEST_F(ExplanationTest, ALineEndingInColumn80OnRow24StaysPut) {
  for (int c = 1; c <= 7; ++c) {
    addCandidate("Grande", {int16_t(c <= 2 ? 99 : 0), int16_t(c <= 2 ? 0 : 1), 0, 0, 0, 0, 0}, 1);
    basic(c, c, 2000.0f);  // the first two: 198000 units wrap onto the next row
  }
  for (int c = 8; c <= 11; ++c) {
    addCandidate("Milionario", {1, 0, 0, 0, 0, 0, 0}, 2000000.0f);
    enters(c, 1999900.0);
  }
  result.tableau.costRhs = -14000.0f;
  explain(2, {0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});

  show();

  const std::string millions = entry("Milionario", "%2,000,000.00", "%1,999,900.00");
  ASSERT_EQ(millions.size(), 80u);
  EXPECT_EQ(row(1), padded(std::string(34, ' ') + "RISULTATI:"));
  EXPECT_EQ(row(17), objectiveRow(kNoUnits));
  EXPECT_EQ(row(21), padded(" Per entrare nella miscela:"));
  EXPECT_EQ(row(22), millions);
  EXPECT_EQ(row(23), millions);
  EXPECT_EQ(row(24), millions);  // the fourth would need row 25
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 80);
}
