// Main-menu entry 3 from the first key to the last, on the console model with
// a catalogue file written byte by byte.
#include "formulation/optimisation_screen.h"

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
  for (int r = 9; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
  expectAllYellowOnBlack();
  EXPECT_EQ(terminal.bells(), 2);  // drawn, then waiting
  expectKeyTakenWhole();
  EXPECT_TRUE(formulationErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    LeastCost, WorkedExamples,
    ::testing::Values(
        WorkedExample{"ExactTargets",
                      presentRecord("Nitrato", {20, 0, 0, 0, 0, 0, 0}, 10000),
                      {"100", "", "", "", "", "", ""},
                      candidateRow("Nitrato", "     5.00", "  50,000.00  ", "  100    0    0    0    0    0    0"),
                      totalsRow(" 50,000.00", "  100    0    0    0    0    0    0"),
                      objectiveRow("  100    0    0    0    0    0    0")},
        WorkedExample{"TargetsAsMinimums",
                      presentRecord("Binario NP", {10, 0, 0, 20, 0, 0, 0}, 100),
                      {"100", "", "", "100", "", "", ""},
                      candidateRow("Binario NP", "    10.00", "   1,000.00  ", "  100    0    0  200    0    0    0"),
                      totalsRow("  1,000.00", "  100    0    0  200    0    0    0"),
                      objectiveRow("  100    0    0  100    0    0    0")}),
    [](const auto& info) { return std::string(info.param.title); });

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
  useCatalogue({presentRecord("Piccolo", {1, 11, 0, 0, 0, 0, 0}, 1000),
                presentRecord("Grosso", {10, 1, 0, 0, 0, 0, 0}, 100)});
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
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 2 + int(failure.reason.size()));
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

}  // namespace
