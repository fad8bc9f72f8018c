// Limits read from the options' values and from a limits file: what is
// taken, and why the rest is refused.
#include <gtest/gtest.h>

#include "formulation/limits/limit_reading.h"
#include "formulation/limits/limits_file.h"

namespace {

// Feeds option values to readLimitOption and whole texts to readLimitsFile, and checks both the
// returned words and the limits gathered. Both functions return an empty string when they take the
// input and the reason when they refuse it. Limits add up in the MixLimits handed in, so
// successive calls on one object let a later value clash with an earlier one. A refusal has to
// leave that object as it was before the call.
struct TakenCase {
  const char* option;
  const char* value;
  std::vector<MixLimit> limits;
};

TEST(LimitReading, TakesEveryOptionAsWritten) {
  // In a dose range either side of the colon may be left out, and a range with both gives two
  // limits, the minimum first: 7=0.5:4 becomes minimum 0.5, then maximum 4. A comma is a decimal
  // sign in "1,5" but parts the numbers in "2,9" for escludi. Form codes are read in either case.
  const TakenCase cases[] = {
      {"dose", "5=:2", {{LimitKind::DoseMaximum, 5, NutrientForm::nQuick, 2.0}}},
      {"dose", "3=1,5:", {{LimitKind::DoseMinimum, 3, NutrientForm::nQuick, 1.5}}},
      {"dose",
       "7=0.5:4",
       {{LimitKind::DoseMinimum, 7, NutrientForm::nQuick, 0.5}, {LimitKind::DoseMaximum, 7, NutrientForm::nQuick, 4}}},
      {"escludi",
       "2,9",
       {{LimitKind::Exclusion, 2, NutrientForm::nQuick, 0}, {LimitKind::Exclusion, 9, NutrientForm::nQuick, 0}}},
      {"massimo", "kc=0", {{LimitKind::FormCap, 0, NutrientForm::kChloride, 0}}},
      {"massimo", "NP=55", {{LimitKind::FormCap, 0, NutrientForm::nQuick, 55}}},
      {"scarto", "10", {{LimitKind::Overrun, 0, NutrientForm::nQuick, 10}}},
      {"dose-minima", "0,5", {{LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 0.5}}},
      {"dose-minima", "4=1", {{LimitKind::MinimumWhenUsed, 4, NutrientForm::nQuick, 1}}},
      {"max-concimi", "3", {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3}}},
  };
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    MixLimits limits;
    EXPECT_EQ(readLimitOption(c.option, c.value, limits), "");
    EXPECT_EQ(limits.items, c.limits);
  }
}

TEST(LimitReading, RefusesBadValuesSayingWhy) {
  // Among the rules broken here: a candidate number of 0 or 101, a range with neither side or with
  // its minimum above its maximum, a count that is not whole, and "nan" and "inf", which common
  // number parsers would accept.
  const std::pair<const char*, const char*> refused[] = {
      {"dose", "5"},          {"dose", "0=1:2"},    {"dose", "101=1:"},     {"dose", "5=:"},
      {"dose", "5=x:2"},      {"dose", "5=3:2"},    {"dose", "5=-1:"},      {"dose", "5=:1e9"},
      {"escludi", "2,,3"},    {"escludi", "a"},     {"massimo", "NX=3"},    {"massimo", "KC"},
      {"massimo", "KC=-1"},   {"scarto", "dieci"},  {"scarto", "-5"},       {"dose-minima", "0"},
      {"dose-minima", "4=0"}, {"max-concimi", "0"}, {"max-concimi", "2.5"}, {"max-concimi", "101"},
      {"vincolo", "1"},       {"scarto", "nan"},    {"scarto", "inf"},      {"dose", "5=1:2:3"},
  };
  for (const auto& [option, value] : refused) {
    SCOPED_TRACE(std::string(option) + " " + value);
    MixLimits limits;
    EXPECT_NE(readLimitOption(option, value, limits), "");
    // "2,,3" begins with a good number, so this also checks that the 2 is not left behind when the
    // rest is refused.
    EXPECT_TRUE(limits.empty());
  }
}

TEST(LimitReading, RefusesTheSameLimitTwiceAndAnExcludedFertiliserForcedIn) {
  // The first value of each pair is good by itself and the second is refused because of it. The
  // exclusion and the forced dose come in both orders, since the check has to work whichever is
  // read first.
  const std::vector<std::pair<const char*, const char*>> sequences[] = {
      {{"dose", "5=:2"}, {"dose", "5=:3"}}, {{"massimo", "KC=0"}, {"massimo", "kc=1"}},
      {{"scarto", "10"}, {"scarto", "20"}}, {{"escludi", "4"}, {"dose", "4=1:"}},
      {{"dose", "4=1:"}, {"escludi", "4"}}, {{"dose-minima", "1"}, {"dose-minima", "2"}},
  };
  for (const auto& sequence : sequences) {
    MixLimits limits;
    EXPECT_EQ(readLimitOption(sequence[0].first, sequence[0].second, limits), "");
    const MixLimits before = limits;
    EXPECT_NE(readLimitOption(sequence[1].first, sequence[1].second, limits), "") << sequence[1].second;
    EXPECT_EQ(limits.items, before.items);
  }
  // An exclusion beside a dose range whose minimum is 0 is no contradiction.
  MixLimits limits;
  EXPECT_EQ(readLimitOption("dose", "4=0:3", limits), "");
  EXPECT_EQ(readLimitOption("escludi", "4", limits), "");
}

TEST(LimitsFile, ReadsOneLimitALine) {
  MixLimits limits;
  // The text opens with a UTF-8 byte order mark and its heading alone ends in CR LF, so both have
  // to be tolerated. The mark can run straight into "tipo" because t is no hexadecimal digit; a
  // letter from a to f there would be swallowed by the \xBF escape.
  EXPECT_EQ(readLimitsFile("\xEF\xBB\xBFtipo;numero o forma;valore\r\n"
                           "dose;5;:2\n"
                           "escludi;11;\n"
                           "massimo;KC;0\n"
                           "scarto;;10\n"
                           "dose-minima;;0,5\n"
                           "max-concimi;;3\n",
                           limits),
            "");
  const std::vector<MixLimit> expected = {
      {LimitKind::DoseMaximum, 5, NutrientForm::nQuick, 2},
      {LimitKind::Exclusion, 11, NutrientForm::nQuick, 0},
      {LimitKind::FormCap, 0, NutrientForm::kChloride, 0},
      {LimitKind::Overrun, 0, NutrientForm::nQuick, 10},
      {LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 0.5},
      {LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3},
  };
  EXPECT_EQ(limits.items, expected);
}

TEST(LimitsFile, NamesTheLineOfWhatItRefuses) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "manca l'intestazione"},
      {"tipo;numero;valore\n", "riga 1: "},
      {"tipo;numero o forma;valore\ndose;5;x\n", "riga 2: dose: "},
      {"tipo;numero o forma;valore\nscarto;;10\nscarto;;20\n", "riga 3: "},
      {"tipo;numero o forma;valore\nscarto;10\n", "riga 2: "},
      {"tipo;numero o forma;valore\n\"scarto;;10\n", "riga 2: "},
      {"tipo;numero o forma;valore\ncolore;;10\n", "riga 2: colore: "},
  };
  for (const auto& [text, start] : cases) {
    MixLimits limits;
    const std::string why = readLimitsFile(text, limits);
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the wording free.
    EXPECT_EQ(why.rfind(start, 0), 0u) << text << " gave " << why;
    EXPECT_TRUE(limits.empty());
  }
}

}  // namespace
