// Main-menu entry 3 from the first key to the last, on the console model with
// a catalogue file written byte by byte.
#include "formulation/screens/optimisation_screen.h"

#include <algorithm>
#include <ostream>

#include "tests/formulation/formulation_fixture.h"

namespace {

const std::string kRule(79, '-');
const std::string kHeading = "     Zolmira          Ql. x Ha.   Costo \xEE.     NP   NM   NL   PM   PL   KC   KS";

struct OptimisationScreenTest : FormulationFixture {
  // Everything the screen shows must be yellow on black.
  void expectAllYellowOnBlack() {
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), 14) << "row " << r << " column " << c;
  }
  // Nothing of the last key is left: a further read would wait for the script.
  void expectKeyTakenWhole() {
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_THROW(console.waitKey(), ScriptExhausted);
  }
};

struct WorkedExample {
  const char* title;
  std::string record;
  std::array<const char*, 7> targets;
  std::string line;
  std::string totals;
  std::string objective;
  std::string pass;      // two rows below the objective line
  std::string marginal;  // the marginal cost of each form, columns 45-79
};

void PrintTo(const WorkedExample& example, std::ostream* out) { *out << example.title; }

class WorkedExamples : public OptimisationScreenTest, public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExamples, ResultsScreenReadsBackCellByCell) {
  const WorkedExample& example = GetParam();
  useCatalogue({vacantRecord(), example.record});
  typeTargets(terminal, example.targets);
  terminal.type("S");
  terminal.typeExtended(72);  // leaves the report, whole

  runOptimisation(console, *catalogue);

  EXPECT_EQ(row(1), padded(std::string(34, ' ') + "RISULTATI:"));
  EXPECT_EQ(row(2), padded(""));
  EXPECT_EQ(row(3), padded(kHeading));
  EXPECT_EQ(row(4), padded(kRule));
  EXPECT_EQ(row(5), example.line);
  EXPECT_EQ(row(6), padded(kRule));
  EXPECT_EQ(row(7), example.totals);
  EXPECT_EQ(row(8), example.objective);
  EXPECT_EQ(row(9), padded(""));
  EXPECT_EQ(row(10), padded(example.pass));
  EXPECT_EQ(row(11), padded(marginalCostRow(example.marginal)));
  // Every candidate is used: no "Per entrare nella miscela:".
  for (int r = 12; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
  expectAllYellowOnBlack();
  EXPECT_EQ(terminal.bells(), 2);  // drawn, then waiting
  expectKeyTakenWhole();
  EXPECT_TRUE(formulationErrors().empty());
}

// A table of cases, one field to a line, kept at the left margin.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LeastCost, WorkedExamples,
    ::testing::Values(
        WorkedExample{"ExactTargets",
                      presentRecord("Nitrato", {20, 0, 0, 0, 0, 0, 0}, 10000),
                      {"100", "", "", "", "", "", ""},
                      candidateRow("Nitrato", "     5.00", "  50,000.00  ", "  100    0    0    0    0    0    0"),
                      totalsRow(" 50,000.00", "  100    0    0    0    0    0    0"),
                      objectiveRow("  100    0    0    0    0    0    0"),
                      // One more unit of N quick takes 1/20 quintal at 10000;
                      // one of any other form has no answer at all.
                      " Obiettivi rispettati esattamente.",
                      "  500 n.d. n.d. n.d. n.d. n.d. n.d."},
        WorkedExample{"TargetsAsMinimums",
                      presentRecord("Binario NP", {10, 0, 0, 20, 0, 0, 0}, 100),
                      {"100", "", "", "100", "", "", ""},
                      candidateRow("Binario NP", "    10.00", "   1,000.00  ", "  100    0    0  200    0    0    0"),
                      totalsRow("  1,000.00", "  100    0    0  200    0    0    0"),
                      objectiveRow("  100    0    0  100    0    0    0"),
                      // N quick binds at 1/10 quintal per unit; P medium is
                      // more than met and costs nothing more; no other form
                      // can be had at all.
                      " Obiettivi esatti impossibili: rispettati come minimi.",
                      " 10.0 n.d. n.d. 0.00 n.d. n.d. n.d."}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

TEST_F(OptimisationScreenTest, NothingUsedShowsTwoRulesAndZeroTotals) {
  useCatalogue({presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850)});
  typeTargets(terminal, {"", "", "", nullptr, "", "", "0"});
  terminal.type("s");
  terminal.type("\r");

  runOptimisation(console, *catalogue);

  EXPECT_EQ(row(3), padded(kHeading));
  EXPECT_EQ(row(4), padded(kRule));
  EXPECT_EQ(row(5), padded(kRule));
  EXPECT_EQ(row(6), totalsRow("      0.00", kNoUnits));
  EXPECT_EQ(row(7), objectiveRow(kNoUnits));
  EXPECT_EQ(row(8), padded(""));
  expectAllYellowOnBlack();
  EXPECT_EQ(terminal.bells(), 2);
  expectKeyTakenWhole();
}

// A candidate basic at 9/1000 of a quintal: no line, no units, but its cost
// is in the total.  A = (10, 1) and B = (1, 11) exactly meeting (9, 1) gives
// B = 1/109 and A = 98/109.
TEST_F(OptimisationScreenTest, CandidateAtOneHundredthOrLessIsNotListed) {
  useCatalogue(
      {presentRecord("Piccolo", {1, 11, 0, 0, 0, 0, 0}, 1000), presentRecord("Grosso", {10, 1, 0, 0, 0, 0, 0}, 100)});
  typeTargets(terminal, {"9", "1", "", "", "", "", ""});
  terminal.type("S");
  terminal.type(" ");

  runOptimisation(console, *catalogue);

  EXPECT_EQ(row(5), candidateRow("Grosso", "     0.90", "      89.91  ", "    9    1    0    0    0    0    0"));
  EXPECT_EQ(row(6), padded(kRule));
  EXPECT_EQ(row(7), totalsRow("     99.08", "    9    1    0    0    0    0    0"));
  EXPECT_EQ(row(8), objectiveRow("    9    1    0    0    0    0    0"));
  expectKeyTakenWhole();
}

// The explanation below a real answer, its duals worked out by hand.
struct ExplainedCase {
  const char* title;
  std::vector<std::string> records;
  std::array<const char*, 7> targets;
  std::vector<std::string> rows;  // rows 5 onwards; every row after them is empty
};

void PrintTo(const ExplainedCase& example, std::ostream* out) { *out << example.title; }

class ExplainedAnswers : public OptimisationScreenTest, public ::testing::WithParamInterface<ExplainedCase> {};

TEST_P(ExplainedAnswers, LinesBelowTheObjectiveReadBackCellByCell) {
  const ExplainedCase& example = GetParam();
  useCatalogue(example.records);
  typeTargets(terminal, example.targets);
  terminal.type("S");
  terminal.type("\r");

  runOptimisation(console, *catalogue);

  EXPECT_EQ(row(3), padded(kHeading));
  int r = 5;
  for (const std::string& expected : example.rows) {
    EXPECT_EQ(row(r), padded(expected)) << "row " << r;
    ++r;
  }
  for (; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
  expectAllYellowOnBlack();
  EXPECT_EQ(terminal.bells(), 2);
  expectKeyTakenWhole();
}

std::string entryRow(std::string name, const std::string& cost, const std::string& threshold) {
  name.resize(20, ' ');
  return " " + name + "  ora " + cost + " \xEE/Ql  conviene sotto " + threshold + " \xEE/Ql";
}

std::string unaskedRow(std::string name, const std::string& cost, const std::string& label) {
  name.resize(20, ' ');
  return " " + name + "  ora " + cost + " \xEE/Ql  porta " + label + " non richiesto";
}

const std::string kMarginalLabel = " Costo di un'unit\x85 in pi\x97   :" + std::string(15, ' ');

// A table of cases, one field to a line, kept at the left margin.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Certified, ExplainedAnswers,
    ::testing::Values(
        // 2 q of nitrate give the N quick; urea (62/46 per unit) the rest of
        // the N medium, cheaper than ammonium sulphate (32/21); the chloride
        // the K.  The sulphate is basic at 0 in the K sulphate row, so one
        // more unit there costs 75/50; but it brings K sulphate, asked at 0,
        // so at no price does it enter an exact mix.  N quick: 55/17 -
        // 62/46 = 1.887.  No candidate has N slow or any P.
        ExplainedCase{"ExactWithUnusedCandidates",
                      {presentRecord("Urea", {0, 46, 0, 0, 0, 0, 0}, 62),
                       presentRecord("Nitrato ammonico", {17, 17, 0, 0, 0, 0, 0}, 55),
                       presentRecord("Solfato ammonico", {0, 21, 0, 0, 0, 0, 0}, 32),
                       presentRecord("Cloruro potassico", {0, 0, 0, 0, 0, 60, 0}, 52),
                       presentRecord("Solfato potassico", {0, 0, 0, 0, 0, 0, 50}, 75)},
                      {"34", "80", "", "", "", "60", ""},
                      {candidateRow("Urea", "     1.00", "      62.00  ", "    0   46    0    0    0    0    0"),
                       candidateRow("Nitrato ammonico", "     2.00", "     110.00  ", "   34   34    0    0    0    0    0"),
                       candidateRow("Cloruro potassico", "     1.00", "      52.00  ", "    0    0    0    0    0   60    0"),
                       kRule,
                       totalsRow("    224.00", "   34   80    0    0    0   60    0"),
                       objectiveRow("   34   80    0    0    0   60    0"),
                       "",
                       " Obiettivi rispettati esattamente.",
                       kMarginalLabel + " 1.89 1.35 n.d. n.d. n.d. 0.87 1.50",
                       " Per entrare nella miscela:",
                       entryRow("Solfato ammonico", "      32.00", "      28.30"),
                       unaskedRow("Solfato potassico", "      75.00", "K Solf.")}},
        // 2 q of NPK for the P medium bring 12 N quick that the exact pass
        // cannot take back.  P medium: (60 - 9 x 62/46 - 15 x 52/60) / 12.
        // Nothing brings N slow or K sulphate.
        ExplainedCase{"MinimumsWithAnUnusedCandidate",
                      {presentRecord("Urea", {0, 46, 0, 0, 0, 0, 0}, 62),
                       presentRecord("Solfato ammonico", {0, 21, 0, 0, 0, 0, 0}, 32),
                       presentRecord("NPK 15-15-15", {6, 9, 0, 12, 3, 15, 0}, 60),
                       presentRecord("Cloruro potassico", {0, 0, 0, 0, 0, 60, 0}, 52)},
                      {"", "92", "", "24", "", "60", ""},
                      {candidateRow("Urea", "     1.61", "      99.74  ", "    0   74    0    0    0    0    0"),
                       candidateRow("NPK 15-15-15", "     2.00", "     120.00  ", "   12   18    0   24    6   30    0"),
                       candidateRow("Cloruro potassico", "     0.50", "      26.00  ", "    0    0    0    0    0   30    0"),
                       kRule,
                       totalsRow("    245.74", "   12   92    0   24    6   60    0"),
                       objectiveRow("    0   92    0   24    0   60    0"),
                       "",
                       " Obiettivi esatti impossibili: rispettati come minimi.",
                       kMarginalLabel + " 0.00 1.35 n.d. 2.91 0.00 0.87 n.d.",
                       " Per entrare nella miscela:",
                       entryRow("Solfato ammonico", "      32.00", "      28.30")}},
        // One more unit of N medium lets the cheap binary replace a tenth of
        // a quintal of nitrate: it saves 1.
        ExplainedCase{"ExactWithANegativeMarginalCost",
                      {presentRecord("Binario", {10, 10, 0, 0, 0, 0, 0}, 10),
                       presentRecord("Nitrato", {10, 0, 0, 0, 0, 0, 0}, 20)},
                      {"20", "10", "", "", "", "", ""},
                      {candidateRow("Binario", "     1.00", "      10.00  ", "   10   10    0    0    0    0    0"),
                       candidateRow("Nitrato", "     1.00", "      20.00  ", "   10    0    0    0    0    0    0"),
                       kRule,
                       totalsRow("     30.00", "   20   10    0    0    0    0    0"),
                       objectiveRow("   20   10    0    0    0    0    0"),
                       "",
                       " Obiettivi rispettati esattamente.",
                       kMarginalLabel + " 2.00 -1.0 n.d. n.d. n.d. n.d. n.d."}},
        // One more unit of K chloride: 1/40 q more at 41.00, 1.025, which
        // shows 1.03 (a half on the cent, away from 0).
        ExplainedCase{"MarginalCostOnAHalfCent",
                      {presentRecord("Cloruro 40", {0, 0, 0, 0, 0, 40, 0}, 41)},
                      {"", "", "", "", "", "40", ""},
                      {candidateRow("Cloruro 40", "     1.00", "      41.00  ", "    0    0    0    0    0   40    0"),
                       kRule,
                       totalsRow("     41.00", "    0    0    0    0    0   40    0"),
                       objectiveRow("    0    0    0    0    0   40    0"),
                       "",
                       " Obiettivi rispettati esattamente.",
                       kMarginalLabel + " n.d. n.d. n.d. n.d. n.d. 1.03 n.d."}},
        // 199 P medium cannot come exactly with 100 N quick from 10/20 a
        // quintal: as minimums, 10 q.  One more unit of P medium is exact at
        // the same cost; one more of N quick costs 10 as minimums.
        ExplainedCase{"MinimumsWhereOneMoreUnitIsExact",
                      {presentRecord("Binario NP", {10, 0, 0, 20, 0, 0, 0}, 100)},
                      {"100", "", "", "199", "", "", ""},
                      {candidateRow("Binario NP", "    10.00", "   1,000.00  ", "  100    0    0  200    0    0    0"),
                       kRule,
                       totalsRow("  1,000.00", "  100    0    0  200    0    0    0"),
                       objectiveRow("  100    0    0  199    0    0    0"),
                       "",
                       " Obiettivi esatti impossibili: rispettati come minimi.",
                       kMarginalLabel + " 10.0 n.d. n.d. 0.00 n.d. n.d. n.d.",
                       " Con un'unit\x85 in pi\x97 cambia il passo: PM"}},
        // N slow at 45.99/46 a unit: the 57-unit fertiliser enters below
        // 57 x 45.99/46 = 56.9875, told as 56.98 (rounded it would be 56.99,
        // at which price it does not enter).
        ExplainedCase{"EntryPriceInTheLastCent",
                      {presentRecord("Urea", {0, 0, 46, 0, 0, 0, 0}, 45.99),
                       presentRecord("Urea 57", {0, 0, 57, 0, 0, 0, 0}, 60)},
                      {"", "", "46", "", "", "", ""},
                      {candidateRow("Urea", "     1.00", "      45.99  ", "    0    0   46    0    0    0    0"),
                       kRule,
                       totalsRow("     45.99", "    0    0   46    0    0    0    0"),
                       objectiveRow("    0    0   46    0    0    0    0"),
                       "",
                       " Obiettivi rispettati esattamente.",
                       kMarginalLabel + " n.d. n.d. 1.00 n.d. n.d. n.d. n.d.",
                       " Per entrare nella miscela:",
                       entryRow("Urea 57", "      60.00", "      56.98")}},
        // Basic at 1/109 q, below the shown minimum: unused, and at its own
        // price already.  One more unit of N quick: exactly 1 q of Grosso,
        // 100 against 10800/109; of N medium: 97/109 q and 11/109 q, 20700/109.
        ExplainedCase{"BasicAtOneHundredthOrLessIsUnused",
                      {presentRecord("Piccolo", {1, 11, 0, 0, 0, 0, 0}, 1000),
                       presentRecord("Grosso", {10, 1, 0, 0, 0, 0, 0}, 100)},
                      {"9", "1", "", "", "", "", ""},
                      {candidateRow("Grosso", "     0.90", "      89.91  ", "    9    1    0    0    0    0    0"),
                       kRule,
                       totalsRow("     99.08", "    9    1    0    0    0    0    0"),
                       objectiveRow("    9    1    0    0    0    0    0"),
                       "",
                       " Obiettivi rispettati esattamente.",
                       kMarginalLabel + " 0.92 90.8 n.d. n.d. n.d. n.d. n.d.",
                       " Per entrare nella miscela:",
                       entryRow("Piccolo", "   1,000.00", "   1,000.00")}}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

struct FailureCase {
  const char* title;
  std::vector<std::string> records;
  std::array<const char*, 7> targets;
  std::string message;  // on row 23 after the scroll
  std::string reason;   // on row 24 from column 2, after the scroll
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.title; }

class SolveFailures : public OptimisationScreenTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SolveFailures, MessageScrollsUpToRow23UnderTheTargets) {
  const FailureCase& failure = GetParam();
  useCatalogue(failure.records);
  typeTargets(terminal, failure.targets);
  terminal.type("S");
  terminal.typeExtended(83);

  runOptimisation(console, *catalogue);

  // The whole targets screen moved up one row.
  EXPECT_EQ(row(2), padded(std::string(32, ' ') + "OTTIMIZZAZIONE"));
  EXPECT_EQ(row(6), padded(std::string(12, ' ') + "Unit\x85 da apportare per elemento/Ha.:"));
  EXPECT_EQ(cells(9, 1, 13), " N  Pronto : ");
  EXPECT_EQ(cells(17, 1, 13), " K  Solf.  : ");
  EXPECT_EQ(row(21), padded(std::string(33, ' ') + "Confermi ? Si"));
  EXPECT_EQ(row(22), padded(""));
  EXPECT_EQ(row(23), padded(failure.message));
  // The reason has no line end: the cursor stays behind it and nothing
  // scrolled a second time.
  EXPECT_EQ(row(24), padded(" " + failure.reason));
  // A reason of 79 characters ends in column 80, and the cursor stays there
  // rather than past the end, so the bell after it cannot scroll.
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), std::min(2 + int(failure.reason.size()), 80));
  // The message is yellow on black on the row the targets screen cleared in
  // green; the row the scroll blanked, and the reason on it, yellow on black.
  const size_t first = failure.message.find_first_not_of(' ');
  for (int c = 1; c <= 80; ++c) {
    const bool message = c > int(first) && c <= int(failure.message.size());
    EXPECT_EQ(attribute(23, c), message ? 14 : 2) << "column " << c;
    EXPECT_EQ(attribute(24, c), 14) << "column " << c;
  }
  EXPECT_EQ(terminal.bells(), 1);
  expectKeyTakenWhole();
}

// A table of cases, one field to a line, kept at the left margin.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SolveFailures,
    ::testing::Values(
        FailureCase{"NoCandidateHasTheNutrient",
                    {presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850)},
                    {"100", "", "", "", "", "", "50"},
                    "      Soluzione Impossibile !!",
                    "Nessun concime contiene: K Solf."},
        FailureCase{"EmptyCatalogue",
                    {},
                    {"", "", "", "", "1", "", ""},
                    "      Soluzione Impossibile !!",
                    "Nessun concime nel catalogo."},
        FailureCase{"EveryFormMissing",
                    {presentRecord("Sabbia", {0, 0, 0, 0, 0, 0, 0}, 1)},
                    {"1", "2", "3", "4", "5", "6", "7"},
                    "      Soluzione Impossibile !!",
                    "Nessun concime contiene: N Pronto, N Medio, N Lento, P Medio, P Lento, K Clor., K"},
        FailureCase{"NegativeContent",
                    {presentRecord("Strano", {10, -5, 0, 0, 0, 0, 0}, 10)},
                    {"100", "", "", "", "", "", ""},
                    "      Soluzione Impossibile !!",
                    "Obiettivi incompatibili con il catalogo."},
        FailureCase{"NegativeCostWithoutBound",
                    {presentRecord("Regalato", {10, 0, 0, 20, 0, 0, 0}, -100)},
                    {"100", "", "", "100", "", "", ""},
                    "       Soluzione non attendibile !!",
                    "Costo negativo: Regalato"}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

// /proc/self/mem opens, but reading its never-mapped first pages fails with
// EIO: no record can be read, and no answer is given without them.
// A mixed-integer answer within limits, worked out by hand: its duals mean
// nothing, so each unused fertiliser's entry price is the cent below which
// the question answered again (the same limits, both passes) takes it, and
// "non conviene a nessun prezzo" when not even at 0; "n.d." where one more
// unit has no answer at all.
struct LimitedCase {
  const char* title;
  std::vector<std::string> records;
  std::array<const char*, 7> targets;
  std::vector<MixLimit> limits;
  std::vector<std::string> rows;  // rows 5 onwards; every row after them is empty
};

void PrintTo(const LimitedCase& example, std::ostream* out) { *out << example.title; }

class MixedIntegerAnswers : public OptimisationScreenTest, public ::testing::WithParamInterface<LimitedCase> {};

TEST_P(MixedIntegerAnswers, EntryLinesFoundByAnsweringAgain) {
  const LimitedCase& example = GetParam();
  useCatalogue(example.records);
  typeTargets(terminal, example.targets);
  terminal.type("S");
  terminal.type("\r");
  MixLimits limits;
  limits.items = example.limits;

  runOptimisation(console, *catalogue, limits);

  EXPECT_EQ(row(1), padded(std::string(34, ' ') + "RISULTATI:"));
  EXPECT_EQ(row(3), padded(kHeading));
  EXPECT_EQ(row(4), padded(kRule));
  int r = 5;
  for (const std::string& expected : example.rows) {
    EXPECT_EQ(row(r), padded(expected)) << "row " << r;
    ++r;
  }
  for (; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
  expectAllYellowOnBlack();
  EXPECT_EQ(terminal.bells(), 2);
  expectKeyTakenWhole();
}

std::string noPriceRow(std::string name, const std::string& cost) {
  name.resize(20, ' ');
  return " " + name + "  ora " + cost + " \xEE/Ql  non conviene a nessun prezzo";
}

const std::string kNotAvailable = " n.d. n.d. n.d. n.d.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WithinLimits, MixedIntegerAnswers,
    ::testing::Values(
        // One fertiliser must meet 100 N quick and 60 K chloride exactly:
        // only the two with N and K as 5 to 3 can, the binary at 5 Ql for
        // 250 and the complex at 10 Ql for 300, so the complex enters once
        // 10 Ql of it cost less than 250, below 25.00 (at 25.00 the tie
        // keeps the mix shown); the nitrate and the chloride alone never
        // meet both.  One unit more of either form has no exact single
        // answer: as minimums the binary takes 101/20 Ql (252.50) or 61/12
        // Ql (254.17).  Without the limit nitrate and chloride cost 4 x 30
        // + 1 x 40 = 160.
        LimitedCase{"AtMostOneFertiliser",
                    {presentRecord("Binario NK", {20, 0, 0, 0, 0, 12, 0}, 50),
                     presentRecord("Nitrato", {25, 0, 0, 0, 0, 0, 0}, 30),
                     presentRecord("Cloruro", {0, 0, 0, 0, 0, 60, 0}, 40),
                     presentRecord("Complesso NK", {10, 0, 0, 0, 0, 6, 0}, 30)},
                    {"100", "", "", "", "", "60", ""},
                    {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 1.0}},
                    {candidateRow("Binario NK", "     5.00", "     250.00  ", "  100    0    0    0    0   60    0"),
                     kRule,
                     totalsRow("    250.00", "  100    0    0    0    0   60    0"),
                     objectiveRow("  100    0    0    0    0   60    0"),
                     "",
                     " Obiettivi rispettati esattamente.",
                     kMarginalLabel + " 2.50" + kNotAvailable + " 4.17 n.d.",
                     " Con un'unit\x85 in pi\x97 cambia il passo: NP, KC",
                     " Per entrare nella miscela:",
                     entryRow("Complesso NK", "      30.00", "      25.00"),
                     noPriceRow("Nitrato", "      30.00"),
                     noPriceRow("Cloruro", "      40.00"),
                     " Limite: Senza 'al pi\x97 1 concime': risparmio 90.00 \xEE/Ha"}},
        // Each fertiliser at 0 or at least 5 Ql: 100 N quick exactly is 5 Ql
        // of the 20-unit nitrate (200) or 10 Ql of the 10-unit one (250,
        // cheaper below 20.00 a quintal); urea would bring at least 250
        // units, so at no price does it enter, though without the limit
        // its 2 Ql (120) are the cheapest mix.  One unit more: 101/20 Ql of
        // the nitrate, 2.00 more; nothing brings any other form.
        LimitedCase{"LeastDoseWhenUsed",
                    {presentRecord("Nitrato 20", {20, 0, 0, 0, 0, 0, 0}, 40),
                     presentRecord("Urea 50", {50, 0, 0, 0, 0, 0, 0}, 60),
                     presentRecord("Nitrato 10", {10, 0, 0, 0, 0, 0, 0}, 25)},
                    {"100", "", "", "", "", "", ""},
                    {{LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 5.0}},
                    {candidateRow("Nitrato 20", "     5.00", "     200.00  ", "  100    0    0    0    0    0    0"),
                     kRule,
                     totalsRow("    200.00", "  100    0    0    0    0    0    0"),
                     objectiveRow("  100    0    0    0    0    0    0"),
                     "",
                     " Obiettivi rispettati esattamente.",
                     kMarginalLabel + " 2.00" + kNotAvailable + " n.d. n.d.",
                     " Per entrare nella miscela:",
                     entryRow("Nitrato 10", "      25.00", "      20.00"),
                     noPriceRow("Urea 50", "      60.00"),
                     " Limite: Senza 'dose minima 5.00 Ql per tutti': risparmio 80.00 \xEE/Ha"}}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

// More lines below the objective than the screen holds: the lines of the
// limits the user set come before the entry lines.  Nitrates of 40 units
// at 11 to 16 a quintal, each at most 1 Ql, bring 240 of the 300 units; the
// 18-a-quintal one the other 60 (1.5 Ql).  One more Ql of nitrate i saves
// 18 - (10 + i); the dearer ones, unused, would take three entry lines.
TEST_F(OptimisationScreenTest, BindingLimitsGoBeforeEntryLinesWhenRowsRunOut) {
  std::vector<std::string> records;
  MixLimits limits;
  const double costs[] = {11, 12, 13, 14, 15, 16, 18, 19, 20, 21};
  for (int n = 1; n <= 10; ++n) {
    records.push_back(presentRecord("Nitrato " + std::to_string(n), {40, 0, 0, 0, 0, 0, 0}, costs[n - 1]));
    if (n <= 6) limits.items.push_back({LimitKind::DoseMaximum, n, NutrientForm::nQuick, 1.0});
  }
  useCatalogue(records);
  typeTargets(terminal, {"300", "", "", "", "", "", ""});
  terminal.type("S");
  terminal.type("\r");

  runOptimisation(console, *catalogue, limits);

  const std::string forty = "   40    0    0    0    0    0    0";
  for (int n = 1; n <= 6; ++n) {
    char cost[16];
    std::snprintf(cost, sizeof cost, "%11.2f  ", costs[n - 1]);
    EXPECT_EQ(row(4 + n), candidateRow("Nitrato " + std::to_string(n), "     1.00", cost, forty)) << n;
  }
  EXPECT_EQ(row(11), candidateRow("Nitrato 7", "     1.50", "      27.00  ", "   60    0    0    0    0    0    0"));
  EXPECT_EQ(row(12), padded(kRule));
  EXPECT_EQ(row(13), totalsRow("    108.00", "  300    0    0    0    0    0    0"));
  EXPECT_EQ(row(16), padded(" Obiettivi rispettati esattamente."));
  EXPECT_EQ(row(17), padded(kMarginalLabel + " 0.45" + kNotAvailable + " n.d. n.d."));
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(row(17 + n), padded(" Limite: Dose max Nitrato " + std::to_string(n) + " 1.00 Ql: +1 Ql risparmia " +
                                  std::to_string(8 - n) + ".00 \xEE/Ha"))
        << n;
  }
  EXPECT_EQ(row(24), padded(""));
  expectAllYellowOnBlack();
  expectKeyTakenWhole();
}

TEST_F(OptimisationScreenTest, AnUnreadableCatalogueIsSaidBeforeAnyTargetIsAsked) {
  catalogue = std::make_unique<CatalogueFile>("/proc/self/mem");
  catalogue->openCatalogue();
  terminal.type("100\r");  // typed ahead: taken for nothing
  terminal.typeAt(clock.now + 5.0, KeyCode::extended(72));

  runOptimisation(console, *catalogue);

  const std::string message = "Catalogo illeggibile (record 1-100): calcolo non eseguito";
  EXPECT_EQ(row(3), padded(std::string(32, ' ') + "OTTIMIZZAZIONE"));
  for (int r = 4; r <= 23; ++r) EXPECT_EQ(row(r), padded("")) << "no target is asked: row " << r;
  EXPECT_EQ(row(24), padded(" " + message));
  for (int c = 2; c <= 1 + static_cast<int>(message.size()); ++c) EXPECT_EQ(attribute(24, c), 0x0C) << c;
  EXPECT_EQ(attribute(24, 1), 2);
  EXPECT_EQ(attribute(24, 80), 2);
  EXPECT_EQ(terminal.bells(), 1);
  expectKeyTakenWhole();
  EXPECT_EQ(formulationErrors(), std::vector<int>(100, RunTimeError::DeviceIoError));
}

}  // namespace
