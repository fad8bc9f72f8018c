// The "Vincoli" screen with scripted keys: commands taken into the
// session's limits in the words of the command line's options, refused ones
// changing nothing and saying why on row 24, the catalogue by number and
// name a page at a time.
#include <gtest/gtest.h>

#include "formulation/screens/limits_screen.h"
#include "tests/formulation/formulation_fixture.h"

namespace {

struct LimitsScreenTest : FormulationFixture {
  // Records 1..count, every third one vacant, each named by its number.
  void useNumberedCatalogue(int count) {
    std::vector<std::string> records;
    for (int n = 1; n <= count; ++n) {
      records.push_back(n % 3 == 0 ? vacantRecord()
                                   : presentRecord("Concime " + std::to_string(n), {0, 10, 0, 5, 0, 0, 0}, 20.0 + n));
    }
    useCatalogue(records);
  }
  std::string left(int r) { return cells(r, 1, 40); }
  std::string right(int r) { return cells(r, 42, 39); }
};

std::string padTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST_F(LimitsScreenTest, CommandsChangeTheLimitsAndRefusalsSayWhy) {
  useNumberedCatalogue(5);
  MixLimits limits;
  terminal.type("dose 2=:1,5\r");
  terminal.type("massimo kc=0\r");
  terminal.type("max-concimi 2\r");
  terminal.type("scarto 10\r");
  terminal.type("togli 3\r");
  terminal.type("escludi 3\r");  // record 3 is vacant: refused, the text kept for mending
  terminal.type("\r\x1b");
  runLimitsScreen(console, *catalogue, limits);

  const std::vector<MixLimit> expected = {{LimitKind::DoseMaximum, 2, NutrientForm::nQuick, 1.5},
                                          {LimitKind::FormCap, 0, NutrientForm::kChloride, 0.0},
                                          {LimitKind::Overrun, 0, NutrientForm::nQuick, 10.0}};
  EXPECT_EQ(limits.items, expected);
  EXPECT_EQ(cells(1, 36, 8), "VINCOLI:");
  EXPECT_EQ(left(4), padTo("  1. Dose max Concime 2 1.50 Ql", 40));
  EXPECT_EQ(left(5), padTo("  2. K Clor. max 0", 40));
  EXPECT_EQ(left(6), padTo("  3. Scarto 10%", 40));
  EXPECT_EQ(left(7), padTo("", 40));
  EXPECT_EQ(right(4), padTo("  1 Concime 1", 39));
  EXPECT_EQ(right(6), padTo("  4 Concime 4", 39));
  EXPECT_EQ(row(23), padded(" Vincolo: escludi 3\x16"));  // the text, and the cursor mark after it
  EXPECT_EQ(row(24), padded(" il concime 3 non \x8A nel catalogo"));
}

TEST_F(LimitsScreenTest, RefusedCommandsChangeNothing) {
  useNumberedCatalogue(5);
  const char* refused[] = {"dose 2=3:1", "togli 1", "colore 3", "massimo XX=1", "max-concimi 0", "scarto -1"};
  for (const char* command : refused) {
    MixLimits limits;
    terminal.type(std::string(command) + "\r\x1b");
    runLimitsScreen(console, *catalogue, limits);
    EXPECT_TRUE(limits.empty()) << command;
    EXPECT_NE(row(24), padded("")) << command;
  }
}

TEST_F(LimitsScreenTest, TheCatalogueIsShownAPageAtATime) {
  useNumberedCatalogue(30);  // 20 fertilisers
  MixLimits limits;
  terminal.typeExtended(ScanCode::PgDn);
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  // The 15th fertiliser is record 22.
  EXPECT_EQ(right(4), padTo(" 22 Concime 22", 39));
  EXPECT_EQ(right(18), padTo("PgUp, PgDn: le altre pagine", 39));
  terminal.typeExtended(ScanCode::PgDn);  // no page beyond the last
  terminal.typeExtended(ScanCode::PgDn);
  terminal.typeExtended(ScanCode::PgUp);
  terminal.type("\r");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(right(4), padTo("  1 Concime 1", 39));
}

// A command's word in capitals, as a screen invites: the same command.
TEST_F(LimitsScreenTest, CommandWordsInCapitalsAreTaken) {
  useNumberedCatalogue(5);
  MixLimits limits;
  terminal.type("Dose 2=:1\rESCLUDI 4\rMassimo KC=3\r\x1b");
  runLimitsScreen(console, *catalogue, limits);
  const std::vector<MixLimit> expected = {{LimitKind::DoseMaximum, 2, NutrientForm::nQuick, 1.0},
                                          {LimitKind::Exclusion, 4, NutrientForm::nQuick, 0.0},
                                          {LimitKind::FormCap, 0, NutrientForm::kChloride, 3.0}};
  EXPECT_EQ(limits.items, expected) << row(24);
  terminal.type("Togli Tutti\r\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_TRUE(limits.empty());
}

TEST_F(LimitsScreenTest, TogliTuttiEmptiesTheList) {
  useNumberedCatalogue(5);
  MixLimits limits;
  terminal.type("dose-minima 1\rdose-minima 2=0,5\rtogli tutti\r\r");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_TRUE(limits.empty());
  EXPECT_EQ(left(4), padTo("", 40));
}

// More limits than a page holds: Up and Down turn the list's pages, so
// that every limit can be read before it is taken away by its number.
TEST_F(LimitsScreenTest, TheLimitsAreShownAPageAtATime) {
  useNumberedCatalogue(30);
  MixLimits limits;
  std::string commands = "escludi ";
  for (int n = 1; n <= 20; ++n)
    if (n % 3 != 0) commands += std::to_string(n) + (n < 20 ? "," : "");
  terminal.type(commands + "\rmassimo NP=5\rmassimo NM=6\rmassimo NL=7\r");  // 14 exclusions and 3 caps
  terminal.typeExtended(ScanCode::Down);
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  ASSERT_EQ(limits.count(), 17) << row(24);
  EXPECT_EQ(left(4), padTo(" 15. N Pronto max 5", 40));
  EXPECT_EQ(left(6), padTo(" 17. N Lento max 7", 40));
  EXPECT_EQ(left(7), padTo("", 40));
  EXPECT_EQ(left(18), padTo(" Su, Gi\x97: le altre pagine (17 vincoli)", 40));

  // No page past the last; Up from the first stays there; a page emptied
  // by "togli" gives way to the one before.
  terminal.typeExtended(ScanCode::Down);
  terminal.typeExtended(ScanCode::Down);
  terminal.type("togli 17\rtogli 16\rtogli 15\r\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(limits.count(), 14);
  EXPECT_EQ(left(4), padTo("  1. Escluso Concime 1", 40));
  EXPECT_EQ(left(17), padTo(" 14. Escluso Concime 20", 40));
  EXPECT_EQ(left(18), padTo("", 40));
  terminal.typeExtended(ScanCode::Up);
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(left(4), padTo("  1. Escluso Concime 1", 40));
}

// The console's own cursor is hidden: a mark stands where the next
// character typed goes, and follows the text as it is typed and rubbed out.
TEST_F(LimitsScreenTest, ACursorMarkShowsWhereTypingGoes) {
  useNumberedCatalogue(5);
  MixLimits limits;
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(row(23), padded(" Vincolo: \x16"));
  EXPECT_EQ(attribute(23, 11), 14);
  terminal.type("scarto 10\b\b\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(row(23), padded(" Vincolo: scarto \x16"));
  std::string longest(60, '7');
  terminal.type("togli " + longest + "\x1b");  // 60 characters at most
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(row(23), padded(" Vincolo: togli " + longest.substr(6) + "\x16"));
}

// The list's 40 columns hold every limit's figure and unit whole: a long
// name loses its last words instead (the catalogue beside it names it in
// full), never part of a word, which could read as another name.
TEST_F(LimitsScreenTest, LongNamesAreCutNeverTheFigure) {
  useCatalogue({presentRecord("Cloruro potassico 60", {0, 0, 0, 0, 0, 60, 0}, 50),
                presentRecord("Fosfato biamm. 18-46", {0, 18, 0, 46, 0, 0, 0}, 80),
                presentRecord("Nitrosolfatopotassic", {10, 0, 0, 0, 0, 0, 10}, 70)});
  MixLimits limits;
  terminal.type("dose 1=:1,5\rdose-minima 2=999\rdose 2=0,5:\rmassimo KC=999\rdose-minima 3=999\r\x1b");
  runLimitsScreen(console, *catalogue, limits);
  ASSERT_EQ(limits.count(), 5) << row(24);
  EXPECT_EQ(left(4), padTo("  1. Dose max Cloruro potassico 1.50 Ql", 40));
  EXPECT_EQ(left(5), padTo("  2. Dose minima Fosfato 999.00 Ql", 40));
  EXPECT_EQ(left(6), padTo("  3. Dose min Fosfato biamm. 0.50 Ql", 40));
  EXPECT_EQ(left(7), padTo("  4. K Clor. max 999", 40));
  EXPECT_EQ(left(8), padTo("  5. Dose minima Nitrosolfatop 999.00 Ql", 40));  // one word: cut within it
  EXPECT_EQ(cells(6, 41, 1), " ");
}

// A fertiliser deleted while limits on it are in force: the limits stay by
// number, bear on nothing, and the screen says so when it opens.
TEST_F(LimitsScreenTest, LimitsOnADeletedFertiliserAreSaidToCountForNothing) {
  useNumberedCatalogue(5);
  MixLimits limits;
  limits.items = {{LimitKind::Exclusion, 4, NutrientForm::nQuick, 0.0},
                  {LimitKind::FormCap, 0, NutrientForm::kChloride, 3.0},
                  {LimitKind::DoseMaximum, 3, NutrientForm::nQuick, 1.0},
                  {LimitKind::DoseMaximum, 5, NutrientForm::nQuick, 1.0}};
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(left(4), padTo("  1. Escluso Concime 4", 40));
  EXPECT_EQ(left(6), padTo("  3. Dose max n. 3 1.00 Ql", 40));
  EXPECT_EQ(row(24), padded(" Il vincolo 3 \x8A su un numero senza concime: non conta"));

  limits.items[0].number = 6;  // vacant too
  terminal.type("x\x1b");      // a key typed clears the note
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(row(24), padded(""));
  EXPECT_EQ(row(23), padded(" Vincolo: x\x16"));
  terminal.type("\x1b");
  runLimitsScreen(console, *catalogue, limits);
  EXPECT_EQ(row(24), padded(" I vincoli 1, 3 sono su numeri senza concime: non contano"));
  EXPECT_EQ(limits.count(), 4);  // nothing dropped behind the user's back
}

}  // namespace
