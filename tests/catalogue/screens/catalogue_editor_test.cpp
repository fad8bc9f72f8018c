#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/screens/catalogue_editor.h"
#include "console/false_restrict_warning.h"
#include "console/screen/text_console.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/screen_fixture.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kUrea = recordBytes('P', "Urea                ", "46 0 0 0 0 0 0", "    850.00");
const std::string kUreaDeleted = "V" + kUrea.substr(1);
const std::string kBlank9 = answers({"", "", "", "", "", "", "", "", ""});  // every field left empty

struct CatalogueEditorTest : CatalogueFixture {
  // Runs the screen on the scripted keys; true when it went back to the menu.
  bool run(const std::string& keys, const std::string& path = {}) {
    terminal.type(keys);
    return runScript(path);
  }
  // Each of `keys` typed when the fake clock has gone `seconds` past now,
  // after the keys already scripted.
  void typeLater(double seconds, const std::string& keys) {
    for (char c : keys) terminal.typeAt(clock.now + seconds, KeyCode::ordinary(static_cast<uint8_t>(c)));
  }
  // Runs the screen on the keys scripted so far.
  bool runScript(const std::string& path = {}) {
    CatalogueFile file(path.empty() ? catalogue : path);
    file.openCatalogue();
    try {
      runCatalogueEditor(console, file);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  FakeClock clock;
  RecordingTerminal terminal{&clock};
  TextConsole console{terminal, clock};
};

TEST_F(CatalogueEditorTest, PassesWriteTheRecordTheAnswersMake) {
  struct Case {
    const char* what;
    std::string before;  // the file before
    std::string keys;    // ends with the empty number that leaves the screen
    std::string after;   // the file after
  };
  const std::string urea2 = std::string(47, '\0') + kUrea;
  const Case cases[] = {
      {"new entry, every field", "", answers({"1", "Urea", "46", "0", "0", "0", "0", "0", "0", "850"}) + "s\r", kUrea},
      {"new entry, name only: blank fields stay spaces", "",
       answers({"3", "Solfato"}) + answers({"", "", "", "", "", "", "", ""}) + "S\r",
       std::string(94, '\0') + recordBytes('P', "Solfato             ", std::string(14, ' '), std::string(10, ' '))},
      {"new entry, nothing answered: saved vacant", "", answers({"2"}) + kBlank9 + "s\r",
       std::string(47, '\0') + "V" + std::string(44, ' ') + "\n\r"},
      {"number 100 lengthens the file to 4700 bytes", "",
       answers({"100", "X"}) + answers({"", "", "", "", "", "", "", ""}) + "s\r",
       std::string(size_t{99} * 47, '\0') +
           recordBytes('P', "X                   ", std::string(14, ' '), std::string(10, ' '))},
      {"stored fertiliser, one field changed: the others keep their text", urea2,
       answers({"2", "", "", "12"}) + answers({"", "", "", "", "", ""}) + "s\r",
       std::string(47, '\0') + recordBytes('P', "Urea                ", "4612 0 0 0 0 0", "    850.00")},
      {"stored fertiliser, same value typed again: still a change", urea2,
       answers({"2", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s\r", urea2},
      {"stored fertiliser deleted: status V, fields kept", urea2, answers({"2"}) + kBlank9 + "ss\r",
       std::string(47, '\0') + kUreaDeleted},
      {"delete question answered No: nothing written", urea2, answers({"2"}) + kBlank9 + "n\r", urea2},
      {"delete question answered Esc: nothing written", urea2, answers({"2"}) + kBlank9 + kEsc + "\r", urea2},
      {"deletion not confirmed: nothing written", urea2, answers({"2"}) + kBlank9 + "sN\r", urea2},
      {"confirmation answered Esc: nothing written", "",
       answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + kEsc + "\r", ""},
      {"other keys at the question are ignored", "",
       answers({"1", "Urea", "46", "0", "0", "0", "0", "0", "0", "850"}) + "x\r1s\r", kUrea},
      {"deleted number offers an empty form; old fields not reused", std::string(47, '\0') + kUreaDeleted,
       answers({"2", "Nuovo"}) + answers({"", "", "", "", "", "", "", ""}) + "s\r",
       std::string(47, '\0') + recordBytes('P', "Nuovo               ", std::string(14, ' '), std::string(10, ' '))},
      {"0 and 101 are refused; 1 is accepted", "",
       answers({"0", "101", "1", "Urea", "46", "0", "0", "0", "0", "0", "0", "850"}) + "s\r", kUrea},
      {"full-width name, right-aligned contents, negative content, two decimals", "",
       answers({"1", "Concime complesso 20", "5", "18", "-3", "", "", "", "", "12.5"}) + "s\r",
       recordBytes('P', "Concime complesso 20", " 518-3" + std::string(8, ' '), "     12.50")},
      {"a comma typed in a cost is its decimal point, in a name refused", "",
       answers({"1", "Urea, 46", "", "", "", "", "", "", "", "60,5"}) + "s\r",
       recordBytes('P', "Urea 46             ", std::string(14, ' '), "     60.50")},
      {"a star in the cost stands for three zeros", "", answers({"1", "A", "", "", "", "", "", "", "", "1*"}) + "s\r",
       recordBytes('P', "A                   ", std::string(14, ' '), "   1000.00")},
      {"a cost too long for its field is refused until shortened", "",
       answers({"1", "A", "", "", "", "", "", "", ""}) + "12345678\r\b\r" + "s\r",
       recordBytes('P', "A                   ", std::string(14, ' '), "1234567.00")},
      {"Esc in a field keeps the stored text and is no answer", urea2,
       answers({"2"}) + "Calce" + kEsc + answers({"", "", "", "", "", "", "", ""}) + "n\r", urea2},
      {"Esc in one field, another answered", urea2,
       answers({"2"}) + "Calce" + kEsc + answers({"", "", "", "", "", "", "", "9"}) + "s\r",
       std::string(47, '\0') + recordBytes('P', "Urea                ", "46 0 0 0 0 0 0", "      9.00")},
      {"two passes in a row", "",
       answers({"1", "Urea", "46", "0", "0", "0", "0", "0", "0", "850"}) + "s" + answers({"1"}) + kBlank9 + "ss\r",
       kUreaDeleted},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (!c.before.empty()) writeFileBytes(c.before);
    EXPECT_TRUE(run(c.keys)) << c.what;
    EXPECT_EQ(fileBytes(), c.after) << c.what;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.what;
    EXPECT_TRUE(raisedErrors().empty()) << c.what;
  }
}

TEST_F(CatalogueEditorTest, AnEmptyNumberOrEscLeavesWithoutReadingOrWriting) {
  for (const std::string& keys : {std::string("\r"), kEsc}) {
    EXPECT_TRUE(run(keys));
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(cellsText(console.grid(), 2, 20, 39), "I N S E R. - R I C E R C A - M O D I F.");
    EXPECT_EQ(cellsText(console.grid(), 5, 8, 13), "n. Concime : ");
    EXPECT_EQ(cellsText(console.grid(), 5, 21, 5), "   = ");  // the field's "nothing entered" form
  }
}

TEST_F(CatalogueEditorTest, ARefusedNumberClearsTheScreenAndAsksAgain) {
  // A form left unconfirmed, then a refused number.
  EXPECT_FALSE(run(answers({"77", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "n" + answers({"101"})));
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 5, 8, 13), "n. Concime : ");
  EXPECT_EQ(grid[4][20].character, 16);  // a fresh, empty number field
  for (int row : {3, 4, 6, 7, 8, 21, 23}) EXPECT_EQ(rowText(grid, row), std::string(80, ' ')) << row;
}

TEST_F(CatalogueEditorTest, ANewEntryFormStandsOnItsRows) {
  terminal.type(answers({"7", "Urea", "46", "", "", "", "", "", "", "850"}) + "s");
  typeLater(5.0, "\r");  // long after the pause
  ASSERT_TRUE(runScript());
  const int saved = terminal.lastIndexWith(23, 29, "Modificato");
  ASSERT_GE(saved, 0);
  const ScreenGrid& grid = terminal.history[static_cast<size_t>(saved)];
  EXPECT_EQ(cellsText(grid, 2, 20, 39), "I N S E R. - R I C E R C A - M O D I F.");
  EXPECT_EQ(cellsText(grid, 5, 8, 18), "n. Concime :    7 ");
  EXPECT_EQ(attributeAt(grid, 5, 22), 0x0F);
  EXPECT_EQ(cellsText(grid, 5, 35, 17), "Nuovo Inserimento");
  EXPECT_EQ(attributeAt(grid, 5, 35), 0x0C);
  EXPECT_EQ(rowText(grid, 3), std::string(80, ' '));
  struct Row {
    int row;
    std::string text;  // from column 1
  };
  const Row rows[] = {
      {7, " NOME      : " + std::string(20, ' ') + " Urea" + std::string(16, ' ') + " "},
      {9, "       N  Pronto :    46 "},
      {10, "       N  Medio  :     ="},
      {11, "       N  Lento  :     ="},
      {13, "       P  Medio  :     ="},
      {14, "       P  Lento  :     ="},
      {16, "       K  Clor.  :     ="},
      {17, "       K  Solf.  :     ="},
      {19, " Costo x Ql: " + std::string(10, ' ') + "     850.00 "},
      {21, std::string(28, ' ') + "   Confermi ? Si"},
      {23, std::string(28, ' ') + "Modificato"},
  };
  for (const Row& r : rows) EXPECT_EQ(cellsText(grid, r.row, 1, static_cast<int>(r.text.size())), r.text) << r.row;
  for (int row : {6, 8, 12, 15, 18, 20, 22, 24}) EXPECT_EQ(rowText(grid, row), std::string(80, ' ')) << row;
  EXPECT_EQ(attributeAt(grid, 7, 1), 0x07);
  EXPECT_EQ(attributeAt(grid, 7, 35), 0x0F);   // the accepted name in bright white on black
  EXPECT_EQ(attributeAt(grid, 21, 43), 0x0F);  // "Si"
  EXPECT_EQ(attributeAt(grid, 23, 29), 0x07);
  // The pause after "Modificato", long enough to read it.
  EXPECT_NEAR(terminal.secondsShown(saved), 1.0, 0.05);
}

TEST_F(CatalogueEditorTest, AKeyEndsThePauseAfterModificatoAndIsUsedForNothingElse) {
  terminal.type(answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s");
  typeLater(0.5, "7");   // during the pause: ends it, and is not a catalogue number
  typeLater(3.0, "\r");  // the empty number: back to the menu
  ASSERT_TRUE(runScript());
  const int saved = terminal.lastIndexWith(23, 29, "Modificato");
  ASSERT_GE(saved, 0);
  EXPECT_GE(terminal.secondsShown(saved), 0.5);
  EXPECT_LT(terminal.secondsShown(saved), 0.6);
  EXPECT_EQ(cellsText(console.grid(), 5, 21, 5), "   = ");  // the number field left empty, no 7 in it
  EXPECT_EQ(fileBytes(), recordBytes('P', "Urea                ", std::string(14, ' '), std::string(10, ' ')));
}

TEST_F(CatalogueEditorTest, KeysTypedAheadOfModificatoGoOnToTheNextPass) {
  // A user ahead of the screen: the next number is typed before the save is done.
  ASSERT_TRUE(run(answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s" + answers({"1"}) + kBlank9 +
                  "ss\r"));
  EXPECT_EQ(fileBytes(),
            "V" + recordBytes('P', "Urea                ", std::string(14, ' '), std::string(10, ' ')).substr(1));
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(CatalogueEditorTest, AStoredFertiliserIsShownInTheBandAndDeletionScrolls) {
  writeFileBytes(kUrea);
  // The keys run out at the delete question: the grid is the screen as asked.
  ASSERT_FALSE(run(answers({"1"}) + kBlank9));
  const ScreenGrid grid = console.grid();
  EXPECT_EQ(cellsText(grid, 3, 30, 46), "                        N    P   K            ");
  EXPECT_EQ(cellsText(grid, 4, 30, 46), "     Concime          P M L M L C S   \xEE.x Ql. ");
  EXPECT_EQ(cellsText(grid, 5, 30, 46), " " + kUrea.substr(1, 44) + " ");
  EXPECT_EQ(attributeAt(grid, 3, 30), 0x20);
  EXPECT_EQ(attributeAt(grid, 4, 75), 0x20);
  EXPECT_EQ(attributeAt(grid, 5, 30), 0x24);
  EXPECT_EQ(attributeAt(grid, 5, 75), 0x24);
  EXPECT_EQ(attributeAt(grid, 5, 76), 0x07);
  EXPECT_EQ(cellsText(grid, 5, 35, 17), kUrea.substr(5, 17));  // the band, no "Nuovo Inserimento"
  for (int row : {6, 7, 9, 13, 16, 19, 21, 23}) EXPECT_EQ(rowText(grid, row), std::string(80, ' ')) << row;
  EXPECT_EQ(cellsText(grid, 8, 1, 55), " NOME      : Urea                " + std::string(20, ' ') + "= ");
  const int contentRows[] = {10, 11, 12, 14, 15, 17, 18};
  const char* labels[] = {"N  Pronto", "N  Medio ", "N  Lento ", "P  Medio ", "P  Lento ", "K  Clor. ", "K  Solf. "};
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(cellsText(grid, contentRows[k], 1, 25),
              std::string("       ") + labels[k] + " : " + kUrea.substr(21 + 2 * static_cast<size_t>(k), 2) + "  = ")
        << contentRows[k];
  EXPECT_EQ(cellsText(grid, 20, 1, 35), " Costo x Ql:     850.00" + std::string(10, ' ') + "= ");
  EXPECT_EQ(cellsText(grid, 22, 29, 22), "Annullo l' articolo ? ");

  // After the deletion the confirmation is on row 24; "Modificato" is
  // written on row 24 too, and its own line end scrolls it to row 23.
  ASSERT_TRUE(run(answers({"1"}) + kBlank9 + "ss\r"));
  const ScreenGrid* saved = terminal.lastShownWith(23, 29, "Modificato");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(cellsText(*saved, 21, 29, 16), "   Confermi ? Si");
  EXPECT_EQ(cellsText(*saved, 19, 29, 24), "Annullo l' articolo ? Si");
  EXPECT_EQ(rowText(*saved, 20), std::string(80, ' '));
  EXPECT_EQ(rowText(*saved, 22), std::string(80, ' '));
  EXPECT_EQ(rowText(*saved, 24), std::string(80, ' '));
  EXPECT_EQ(cellsText(*saved, 5, 1, 4), " NOM");  // three rows scrolled away
  EXPECT_EQ(fileBytes(), kUreaDeleted);
}

// A stored name or number holding control bytes is shown as it is stored,
// in the band and after its label, without acting on the screen.
TEST_F(CatalogueEditorTest, ControlBytesInAStoredRecordAreShownAsGlyphs) {
  const std::string name = std::string("U\x0c\x0b\x1f\x07\x0d\x0a") + "rea" + std::string(10, ' ');
  writeFileBytes(recordBytes('P', name, "4\x1e 0 0 0 0 0 0", "   850\x0c.00"));
  ASSERT_FALSE(run(answers({"1"}) + kBlank9));
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 2, 20, 10), "I N S E R.");
  EXPECT_EQ(cellsText(grid, 5, 31, 44), name + "4\x1e 0 0 0 0 0 0   850\x0c.00");
  EXPECT_EQ(cellsText(grid, 8, 14, 20), name);
  EXPECT_EQ(cellsText(grid, 10, 20, 2), "4\x1e");
  EXPECT_EQ(cellsText(grid, 20, 14, 10), "   850\x0c.00");
  EXPECT_EQ(cellsText(grid, 22, 29, 22), "Annullo l' articolo ? ");
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(CatalogueEditorTest, AStoredFertiliserChangedIsConfirmedOnRow22) {
  writeFileBytes(kUrea);
  ASSERT_FALSE(run(answers({"1", "Urea 46"}) + answers({"", "", "", "", "", "", "", ""})));
  EXPECT_EQ(cellsText(console.grid(), 22, 29, 14), "   Confermi ? ");
  EXPECT_EQ(cellsText(console.grid(), 8, 34, 9), " Urea 46 ");
  EXPECT_EQ(rowText(console.grid(), 21), std::string(80, ' '));

  ASSERT_TRUE(run(answers({"1", "Urea 46"}) + answers({"", "", "", "", "", "", "", ""}) + "s\r"));
  const ScreenGrid* saved = terminal.lastShownWith(23, 29, "Modificato");  // written on row 24, then scrolled
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(cellsText(*saved, 21, 29, 16), "   Confermi ? Si");
  EXPECT_EQ(rowText(*saved, 22), std::string(80, ' '));
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  EXPECT_EQ(fileBytes(), "P" + std::string("Urea 46") + kUrea.substr(8));
  ZOLMIRA_FALSE_RESTRICT_END
}

// The failure `message` shown at `row`, `column` in light red on black, with
// the bell, for `seconds` at least; the grid it stood in, or nullptr.
const ScreenGrid* expectFailureShown(const RecordingTerminal& terminal, int row, int column, const std::string& message,
                                     double seconds) {
  const int failed = terminal.lastIndexWith(row, column, message);
  EXPECT_GE(failed, 0) << message;
  if (failed < 0) return nullptr;
  const ScreenGrid& shown = terminal.history[static_cast<size_t>(failed)];
  const int last = column + static_cast<int>(message.size()) - 1;
  EXPECT_EQ(attributeAt(shown, row, column), 0x0C) << message;
  EXPECT_EQ(attributeAt(shown, row, last), 0x0C) << message;
  EXPECT_EQ(attributeAt(shown, row, last + 1), 0x07) << message;
  EXPECT_GE(terminal.secondsShown(failed), seconds) << message;
  EXPECT_EQ(terminal.bells(), 1) << message;
  EXPECT_EQ(terminal.keysLeft(), 0u) << message;
  return &shown;
}

// A failed save's message stays, with the bell, until a key typed after it
// came: keys typed before it (here an "x" right after the confirmation) do
// not dismiss it unseen.
TEST_F(CatalogueEditorTest, AFailedSaveShowsItsErrorInPlaceOfModificatoUntilAKey) {
  terminal.type(answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s" + "x");
  typeLater(30.0, "\r");  // dismisses the message
  typeLater(31.0, "\r");  // the empty number leaves
  ASSERT_TRUE(runScript("/dev/full"));
  EXPECT_EQ(raisedErrors(), (std::vector<int>{61}));
  EXPECT_EQ(terminal.lastShownWith(23, 29, "Modificato"), nullptr);
  expectFailureShown(terminal, 23, 29, "Disco pieno", 30.0);
}

TEST_F(CatalogueEditorTest, ACatalogueThatIsAFolderSaysSoOnSaving) {
  const std::string folder = (directory / "cartella").string();
  std::filesystem::create_directory(folder);
  terminal.type(answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s");
  typeLater(10.0, "\r");  // dismisses the message
  typeLater(11.0, "\r");  // the empty number leaves
  ASSERT_TRUE(runScript(folder));
  expectFailureShown(terminal, 23, 29, "Il catalogo \x8A una cartella: nulla salvato", 10.0);
}

TEST_F(CatalogueEditorTest, ACatalogueThatCouldNotBeOpenedSaysSoOnSaving) {
  const std::string nowhere = (directory / "missing" / "ZOLMIRA.REL").string();
  terminal.type(answers({"1", "Urea"}) + answers({"", "", "", "", "", "", "", ""}) + "s");
  typeLater(10.0, "\r");  // dismisses the message
  typeLater(11.0, "\r");  // the empty number leaves
  ASSERT_TRUE(runScript(nowhere));
  expectFailureShown(terminal, 23, 29, "Percorso di ricerca non trovato", 10.0);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{76, 76}));
}

// /proc/self/mem opens for reading and writing, but reading its first page,
// which is never mapped, fails with EIO: a stored record that cannot be read.
TEST_F(CatalogueEditorTest, ARecordThatCannotBeReadIsNotOfferedAsANewEntry) {
  terminal.type(answers({"1"}));
  typeLater(20.0, "\r");  // dismisses the message
  typeLater(21.0, "\r");  // the empty number leaves
  ASSERT_TRUE(runScript("/proc/self/mem"));
  EXPECT_EQ(raisedErrors(), (std::vector<int>{57}));
  EXPECT_EQ(terminal.lastShownWith(5, 35, "Nuovo Inserimento"), nullptr);
  const ScreenGrid* shown = expectFailureShown(terminal, 5, 35, "Errore di I/O su periferica", 20.0);
  ASSERT_NE(shown, nullptr);
  for (int row = 6; row <= 24; ++row) EXPECT_EQ(rowText(*shown, row), std::string(80, ' ')) << row;  // no form
}

}  // namespace
