// The words of the limits and of their lines, as the results and the
// failure line write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formulation/limits/binding_limits.h"
#include "formulation/limits/conflict_set.h"
#include "formulation/limits/limit_words.h"
#include "formulation/limits/limited_report.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

// Pins, byte for byte, the text that limitWords, bindingLimitLine, limitedExplanationLines and
// conflictLine give for limits and results built by hand. The tests share one small catalogue,
// which the entry-price test widens to three candidates. Two kinds of number meet here: a limit
// names its candidate counting from 1, while a binding limit or a conflict names its limit by its
// index in MixLimits::items, counting from 0. Some characters are expected as raw single bytes,
// given as escapes, so re-encoding the expected strings would break the comparisons.
FormulationProblem namedCatalogue() {
  FormulationProblem problem;
  problem.candidateCount = 2;
  problem.candidates[1].name = random_problems::paddedName("Urea 46");
  problem.candidates[2].name = random_problems::paddedName("Cloruro potassico 60");
  return problem;
}

TEST(LimitWords, NameEachKindOfLimit) {
  const FormulationProblem problem = namedCatalogue();
  // The figures show how digits are chosen: 2.0 is written 2.00 and 0.125 keeps its third decimal,
  // while 0.000001 turns to 1e-06 instead of vanishing as 0.00. A whole cap has no decimals (55),
  // but a broken one has at least two (12.50). Number 0 on a minimum when used means all
  // fertilisers, and number 7, past the two candidates, falls back to "n. 7".
  const std::pair<MixLimit, const char*> cases[] = {
      {{LimitKind::DoseMaximum, 2, NutrientForm::nQuick, 2.0}, "Dose max Cloruro potassico 60 2.00 Ql"},
      {{LimitKind::DoseMinimum, 1, NutrientForm::nQuick, 0.5}, "Dose min Urea 46 0.50 Ql"},
      {{LimitKind::DoseMinimum, 1, NutrientForm::nQuick, 0.000001}, "Dose min Urea 46 1e-06 Ql"},
      {{LimitKind::DoseMaximum, 1, NutrientForm::nQuick, 0.125}, "Dose max Urea 46 0.125 Ql"},
      {{LimitKind::FormCap, 0, NutrientForm::nQuick, 12.345}, "N Pronto max 12.345"},
      {{LimitKind::Exclusion, 1, NutrientForm::nQuick, 0.0}, "Escluso Urea 46"},
      {{LimitKind::FormCap, 0, NutrientForm::nQuick, 55.0}, "N Pronto max 55"},
      {{LimitKind::FormCap, 0, NutrientForm::kSulphate, 12.5}, "K Solf. max 12.50"},
      {{LimitKind::Overrun, 0, NutrientForm::nQuick, 10.0}, "Scarto 10%"},
      {{LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 1.0}, "Dose minima 1.00 Ql per tutti"},
      {{LimitKind::MinimumWhenUsed, 2, NutrientForm::nQuick, 0.75}, "Dose minima Cloruro potassico 60 0.75 Ql"},
      {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3.0}, "Al pi\x97 3 concimi"},
      {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 1.0}, "Al pi\x97 1 concime"},
      {{LimitKind::Exclusion, 7, NutrientForm::nQuick, 0.0}, "Escluso n. 7"},
  };
  for (const auto& [limit, words] : cases) EXPECT_EQ(limitWords(limit, problem, identityPositions()), words);
}

TEST(BindingLimitLines, SayWhatTheChangeSavesOrCosts) {
  const FormulationProblem problem = namedCatalogue();
  MixLimits limits;
  // The order matters: the first member of each binding below is an index into this list, so 0 is
  // the dose, 1 the count of fertilisers and 2 the cap.
  limits.items = {{LimitKind::DoseMaximum, 2, NutrientForm::nQuick, 2.0},
                  {LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3.0},
                  {LimitKind::FormCap, 0, NutrientForm::nQuick, 55.0}};
  struct Case {
    BindingLimit binding;
    const char* line;
  };
  // Where there is a saving it is the third member less the fourth: 630.36 - 627.21 = 3.15. A
  // negative one, 100.0 - 104.5 = -4.5, is written as a cost without its sign, and an absent one
  // as "n.d.". The count of fertilisers is told as taken away ("Senza"), the other two kinds as
  // raised by one.
  const Case cases[] = {
      {{0, 3.15, 630.36, 627.21, 2, false},
       " Limite: Dose max Cloruro potassico 60 2.00 Ql: +1 Ql risparmia 3.15 \xEE/Ha"},
      {{1, 292.11, 919.32, 627.21, 2, false}, " Limite: Senza 'al pi\x97 3 concimi': risparmio 292.11 \xEE/Ha"},
      {{1, -4.5, 100.0, 104.5, 1, true},
       " Limite: Senza 'al pi\x97 3 concimi': costa 4.50 \xEE/Ha in pi\x97 (cambia il passo)"},
      {{2, 1234.5, 2000.0, 765.5, 2, false}, " Limite: N Pronto max 55: +1 risparmia 1,234.50 \xEE/Ha"},
      {{2, std::nullopt, 0.0, 0.0, 0, false}, " Limite: N Pronto max 55: +1 n.d."},
      // The figure is the difference of the totals as the screen writes them, cent for cent.
      {{0, 0.009, 10.004, 9.995, 2, false},
       " Limite: Dose max Cloruro potassico 60 2.00 Ql: +1 Ql risparmia 0.01 \xEE/Ha"},
  };
  for (const Case& c : cases) EXPECT_EQ(bindingLimitLine(c.binding, limits, problem, identityPositions()), c.line);
}

// Totals too large for the screen's field (fuzzed prices of billions) are
// written after a "%", and their difference is still read from what is
// written: the line says it, as large as it is, instead of failing.
TEST(BindingLimitLines, ReadTotalsPastTheFieldAsWritten) {
  const FormulationProblem problem = namedCatalogue();
  MixLimits limits;
  limits.items = {{LimitKind::FormCap, 0, NutrientForm::nQuick, 55.0}};
  // The odd digits are those of single precision: the float nearest 1e20 is 100000002004087734272,
  // hence 100000002004087.70E+06. An infinite total less 10 is still infinite and is written as
  // "inf".
  const struct {
    BindingLimit binding;
    const char* line;
  } cases[] = {
      {{0, 5e29, 1e30, 5e29, 2, false}, " Limite: N Pronto max 55: +1 risparmia % 500000007523733.10E+15 \xEE/Ha"},
      {{0, 1e20, 1e20, 0.0, 2, false}, " Limite: N Pronto max 55: +1 risparmia % 100000002004087.70E+06 \xEE/Ha"},
      {{0, HUGE_VAL, HUGE_VAL, 10.0, 2, false}, " Limite: N Pronto max 55: +1 risparmia % inf \xEE/Ha"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The assignment sits inside the macro so that a throw is recorded as a failure of this case
    // and the loop still reaches the others.
    EXPECT_NO_THROW(line = bindingLimitLine(c.binding, limits, problem, identityPositions()));
    EXPECT_EQ(line, c.line);
  }
}

// An entry price the program could not establish is not told at all: not
// as "non conviene a nessun prezzo", which would say that no price makes the
// fertiliser enter.  The others keep their lines.
TEST(EntryLines, LeaveOutAPriceNotEstablished) {
  FormulationProblem problem = namedCatalogue();
  problem.candidateCount = 3;
  problem.candidates[3].name = random_problems::paddedName("Perfosfato triplo 46");
  for (int c = 1; c <= 3; ++c) problem.candidates[size_t(c)].costPerQuintal = 50.0f;
  LimitedReport report;
  report.answer.outcome = SolveOutcome::Optimal;
  report.answer.pass = 1;
  report.answer.mixedInteger = true;
  // The second and third entries both lack a price and differ in the last member alone: false
  // marks a price not established, while the default lets the line say that no price will do.
  report.entries = {{1, 41.5}, {2, std::nullopt, false}, {3, std::nullopt}};
  const std::vector<std::string> lines = limitedExplanationLines(report, problem, identityPositions(), MixLimits{});
  // Counts the lines that hold the text, not its occurrences, so a line naming a fertiliser twice
  // still counts once.
  auto saysOf = [&lines](const std::string& name) {
    return std::count_if(lines.begin(), lines.end(),
                         [&name](const std::string& line) { return line.find(name) != std::string::npos; });
  };
  EXPECT_EQ(saysOf("Urea 46"), 1);
  EXPECT_EQ(saysOf("Cloruro potassico 60"), 0);
  EXPECT_EQ(saysOf("Perfosfato triplo 46"), 1);
  // The run of spaces belongs to the expected text: the price stands right-aligned in a padded
  // field.
  EXPECT_EQ(saysOf("conviene sotto       41.50"), 1);
  EXPECT_EQ(saysOf("non conviene a nessun prezzo"), 1);
}

TEST(ConflictLines, NameTheLimitsInTheOrderGiven) {
  const FormulationProblem problem = namedCatalogue();
  MixLimits limits;
  limits.items = {{LimitKind::FormCap, 0, NutrientForm::nQuick, 55.0},
                  {LimitKind::Overrun, 0, NutrientForm::nQuick, 5.0},
                  {LimitKind::DoseMaximum, 1, NutrientForm::nQuick, 1.0}};
  // Indices 0 and 2 pass over the overrun at 1, so a line that listed every limit would fail here.
  EXPECT_EQ(conflictLine({0, 2}, limits, problem, identityPositions()),
            "Vincoli incompatibili: N Pronto max 55, Dose max Urea 46 1.00 Ql");
}

}  // namespace
