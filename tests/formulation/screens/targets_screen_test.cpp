/*
 * Feeds scripted keystrokes to the seven target fields and the confirmation, then checks what is
 * stored and what the screen shows. One test calls readTargets directly and compares each form's
 * text and number; the other goes through runOptimisation and refuses at the confirmation. Keys
 * are queued before the call that reads them, and both tests end by checking that none is left.
 */
#include "formulation/screens/targets_screen.h"

#include "formulation/screens/optimisation_screen.h"
#include "tests/formulation/formulation_fixture.h"

namespace {

using TargetsScreenTest = FormulationFixture;

struct TargetCase {
  const char* typed;  // nullptr: Esc
  // Compared with its padding: 12 comes back right-aligned in three characters, while an empty
  // answer gives a bare "0" and Esc one byte.
  std::string text;   // targetText afterwards
  int16_t target;
};

TEST_F(TargetsScreenTest, EachAnswerGivesItsTextAndWholeTarget) {
  const std::array<TargetCase, 7> cases{{
      {"12", " 12", 12},
      {"", "0", 0},          // empty answer
      {nullptr, "\x1b", 0},  // Esc: the Esc character, worth 0
      {"999", "999", 999},
      {"-99", "-99", -99},
      {"2.5", "  3", 3},  // the field writes it back without decimals
      {"*", "  0", 0},    // "000"
  }};
  std::array<const char*, 7> answers{};
  for (size_t k = 0; k < cases.size(); ++k) answers[k] = cases[k].typed;
  typeTargets(terminal, answers);
  // Accepts the confirmation after the seventh field, so readTargets returns true.
  terminal.type("s");

  FormulationProblem problem;
  // Starts in green, so the yellow checked at the end must come from readTargets.
  console.setColour(2, 0);
  ASSERT_TRUE(readTargets(console, problem));

  for (NutrientForm form : nutrientForms) {
    // The form's value is the index, so the cases must stay in the order of NutrientForm.
    const auto& expected = cases[static_cast<size_t>(form)];
    EXPECT_EQ(problem.targetText[form], expected.text) << "target " << int(form) + 1;
    EXPECT_EQ(problem.target[form], expected.target) << "target " << int(form) + 1;
  }
  EXPECT_EQ(console.currentAttribute(), 14);  // yellow on black for what follows
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

// N, n and Esc refuse: nothing is computed, the targets screen stays as drawn.
class RefusedConfirmation : public FormulationFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedConfirmation, LeavesTheTargetsScreenAndComputesNothing) {
  useCatalogue({presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850)});
  typeTargets(terminal, {"12", "", nullptr, "5", "", "", "7"});
  terminal.type("x\r");       // not answers
  terminal.typeExtended(80);  // nor is an extended key
  terminal.type(GetParam());

  runOptimisation(console, *catalogue);

  // Had x, Enter or the extended key counted as an answer, the refusing key would still be queued.
  EXPECT_EQ(terminal.keysLeft(), 0u);
  // The results report rings twice, so silence shows it was not reached.
  EXPECT_EQ(terminal.bells(), 0);
  EXPECT_EQ(row(1), padded(""));
  EXPECT_EQ(row(3), padded(std::string(32, ' ') + "OTTIMIZZAZIONE"));
  EXPECT_EQ(row(7), padded(std::string(12, ' ') + "Unit\x85 da apportare per elemento/Ha.:"));
  EXPECT_EQ(row(10), padded(" N  Pronto :   12 "));
  EXPECT_EQ(row(11), padded(" N  Medio  :    = "));
  // Empty and Esc look alike here, although their stored texts differ.
  EXPECT_EQ(row(12), padded(" N  Lento  :    = "));
  EXPECT_EQ(row(13), padded(""));
  EXPECT_EQ(row(14), padded(" P  Medio  :    5 "));
  EXPECT_EQ(row(15), padded(" P  Lento  :    = "));
  EXPECT_EQ(row(16), padded(""));
  EXPECT_EQ(row(17), padded(" K  Clor.  :    = "));
  EXPECT_EQ(row(18), padded(" K  Solf.  :    7 "));
  EXPECT_EQ(row(22), padded(std::string(33, ' ') + "Confermi ? No"));
  EXPECT_EQ(row(23), padded(""));

  // Green on black everywhere but the fields and the answer, bright white on black.
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool field = r >= 10 && r <= 18 && r != 13 && r != 16 && c >= 14 && c <= 18;
      // After 33 blanks the question fills columns 34 to 43, which puts "No" in 45 and 46.
      const bool answer = r == 22 && (c == 45 || c == 46);
      EXPECT_EQ(attribute(r, c), field || answer ? 15 : 2) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(console.currentAttribute(), 2);
  EXPECT_EQ(console.cursorRow(), 23);
  EXPECT_EQ(console.cursorColumn(), 1);
}

// Test names take only letters, digits and underscores, so the Esc byte (27) is spelled out.
INSTANTIATE_TEST_SUITE_P(NoOrEsc, RefusedConfirmation, ::testing::Values("N", "n", "\x1b"),
                         [](const auto& info) { return std::string(info.param[0] == 27 ? "Esc" : info.param); });

}  // namespace
