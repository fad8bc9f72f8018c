#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/listing_line.h"
#include "catalogue/screens/catalogue_listing.h"
#include "console/false_restrict_warning.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/screen_fixture.h"
#include "tests/support/fake_printer_sink.h"

namespace {

const std::string kHeading = "n.p.  Nome Concime           NP   NM   NL   PM   PL   KC   KS   Costo x Ql.";
const std::string kRule(79, '=');
const std::string kUrea = recordBytes('P', "Urea                ", "46 0 0 0 0 0 0", "    850.00");
const std::string kMixed = recordBytes('P', "Complesso 12-12-17  ", "12  -3 012 017", "      0.00");

struct CatalogueListingTest : CatalogueFixture {
  // Runs the listing; true when it went back to the menu by itself.
  bool run(const std::string& keys) {
    terminal.type(keys);
    CatalogueFile file(catalogue);
    file.openCatalogue();
    try {
      runCatalogueListing(console, printer, file);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // Records 1..n from the given list, in order; "" leaves a number absent.
  void writeCatalogue(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r.empty() ? std::string(47, '\0') : r;
    writeFileBytes(bytes);
  }

  FakeClock clock;
  RecordingTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  FakePrinterSink sink;
  PrinterChannel printer{sink};
};

const std::string kVideo = "\r";       // the first entry is highlighted at the start
const std::string kStampante = "S\r";  // its initial

TEST(ListingLineTest, LinesPutEachFieldInItsColumns) {
  struct Case {
    int n;
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {1, kUrea, "  1   Urea                   46    -    -    -    -    -    -       850.00"},
      {42, kMixed, " 42   Complesso 12-12-17     12    -   -3    -   12    -   17    -"},
      {100, recordBytes('P', std::string(20, ' '), std::string(14, ' '), std::string(10, ' ')),
       "100" + std::string(23, ' ') + "    -    -    -    -    -    -    -    -"},
      {7, recordBytes('P', "Solfato potassico   ", "          5052", "   -123.40"),
       "  7   Solfato potassico       -    -    -    -    -   50   52      -123.40"},
  };
  for (const Case& c : cases) {
    std::string line = listingLine(c.n, recordFrom(c.record));
    EXPECT_EQ(line, c.line) << c.n;
    EXPECT_LE(line.size(), 74u);
  }
  EXPECT_EQ(listingLine(42, recordFrom(kMixed)).size(), 66u);  // a zero cost ends the line in " -"
  // Every column of the heading stands over its field.
  const std::string line = listingLine(1, recordFrom(kUrea));
  EXPECT_EQ(kHeading.find("NP"), 29u);
  EXPECT_EQ(line.substr(29, 2), "46");
  EXPECT_EQ(kHeading.find("Costo"), 64u);
  EXPECT_EQ(line.substr(64, 10), "    850.00");
}

TEST_F(CatalogueListingTest, AnEmptyCatalogueShowsTheHeadingAndTwoRules) {
  EXPECT_FALSE(run(kVideo));  // it waits for the closing key
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(rowText(grid, 1), std::string(80, ' '));
  EXPECT_EQ(rowText(grid, 2), std::string(80, ' '));
  EXPECT_EQ(rowText(grid, 3), kHeading + std::string(5, ' '));
  EXPECT_EQ(rowText(grid, 4), kRule + " ");
  EXPECT_EQ(rowText(grid, 5), kRule + " ");
  for (int row = 6; row <= 24; ++row) EXPECT_EQ(rowText(grid, row), std::string(80, ' ')) << row;
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(attributeAt(grid, row, 80), 0x0E) << row;
  EXPECT_EQ(attributeAt(grid, 3, 1), 0x0E);
  EXPECT_EQ(sink.opens, 0);
  EXPECT_EQ(sink.sent, "");
}

TEST_F(CatalogueListingTest, OnlyPresentRecordsAreListedInCatalogueOrder) {
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  std::string vacant = "V" + kUrea.substr(1), lowerP = "p" + kUrea.substr(1);
  ZOLMIRA_FALSE_RESTRICT_END
  writeCatalogue({kUrea, vacant, "", lowerP, kMixed});
  EXPECT_FALSE(run(kVideo));
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 5, 1, 74), listingLine(1, recordFrom(kUrea)));
  EXPECT_EQ(cellsText(grid, 6, 1, 66), listingLine(5, recordFrom(kMixed)));
  EXPECT_EQ(cellsText(grid, 6, 1, 3), "  5");
  EXPECT_EQ(rowText(grid, 7), kRule + " ");
  EXPECT_EQ(rowText(grid, 8), std::string(80, ' '));
}

TEST_F(CatalogueListingTest, TheScreenListingEndsOnAnyKeyTakenWhole) {
  for (const KeyCode& closing : {KeyCode::ordinary('x'), KeyCode::ordinary('\r'), KeyCode::extended(ScanCode::Del),
                                 KeyCode::extended(ScanCode::F1)}) {
    terminal.type(kVideo);
    terminal.type(closing);
    EXPECT_TRUE(run(""));
    EXPECT_EQ(terminal.keysLeft(), 0u);
    terminal.type("z");
    EXPECT_EQ(console.waitKey(), 'z');  // no scan code was left pending
  }
}

TEST_F(CatalogueListingTest, OneHundredFertilisersScrollUpToTheClosingRule) {
  std::vector<std::string> all;
  for (int n = 1; n <= 100; ++n)
    all.push_back(recordBytes(
        'P', "Concime " + std::string(3 - std::to_string(n).size(), '0') + std::to_string(n) + std::string(9, ' '),
        "10 0 0 0 0 0 0", "      1.00"));
  writeCatalogue(all);
  console.moveCursor(25, 1);
  console.writeText("row 25", PrintEnding::Stay);
  EXPECT_TRUE(run(kVideo + "x"));
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(rowText(grid, 23), kRule + " ");
  EXPECT_EQ(cellsText(grid, 22, 1, 74), listingLine(100, recordFrom(all[99])));
  EXPECT_EQ(cellsText(grid, 1, 1, 74), listingLine(79, recordFrom(all[78])));
  EXPECT_EQ(rowText(grid, 24), std::string(80, ' '));
  EXPECT_EQ(attributeAt(grid, 24, 1), 0x0E);
  EXPECT_EQ(cellsText(grid, 25, 1, 6), "row 25");
}

TEST_F(CatalogueListingTest, ThePrinterGetsTheSameListingWithCrLfAndAFormFeed) {
  writeCatalogue({kUrea, "", "", "", kMixed});
  EXPECT_TRUE(run(kStampante));  // no closing key with the printer
  const std::string expected = "\r\n\r\n\r\n" + kHeading + "\r\n" + kRule + "\r\n" + listingLine(1, recordFrom(kUrea)) +
                               "\r\n" + listingLine(5, recordFrom(kMixed)) + "\r\n" + kRule + "\r\n" + "\x0c\r\n";
  EXPECT_EQ(sink.sent, expected);
  EXPECT_EQ(sink.jobs, 1);
  EXPECT_EQ(rowText(console.grid(), 7), kRule + " ");
  EXPECT_TRUE(raisedErrors().empty());

  // A later screen-only listing sends nothing more.
  EXPECT_TRUE(run(kVideo + "x"));
  EXPECT_EQ(sink.sent, expected);
  EXPECT_EQ(sink.jobs, 1);
}

// A record written by another program may hold any byte.  On the screen a
// byte below 32 is its glyph in its cell; on paper it is a space.
TEST_F(CatalogueListingTest, ControlBytesInAStoredRecordAreDataOnScreenAndPaper) {
  const std::string name = std::string("A\x0c\x0b\x1f\x1e\x07\x0d\x0a\x09\x1c\x1d") + '\0' + "Z" + std::string(7, ' ');
  const std::string damaged = recordBytes('P', name, "5\x0c 0 0 0 0 0 0", "   12.00\x0a\x0d");
  writeCatalogue({damaged, kUrea});
  EXPECT_TRUE(run(kStampante));
  const std::string line = listingLine(1, recordFrom(damaged));
  ASSERT_EQ(line.substr(6, 20), name);
  ASSERT_EQ(line.substr(29, 2), "5\x0c");
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(rowText(grid, 3), kHeading + std::string(5, ' '));
  for (int column = 1; column <= 74; ++column)
    EXPECT_EQ(grid[4][column - 1].character, static_cast<uint8_t>(line[column - 1])) << column;
  EXPECT_EQ(cellsText(grid, 6, 1, 74), listingLine(2, recordFrom(kUrea)));
  EXPECT_EQ(rowText(grid, 7), kRule + " ");
  EXPECT_EQ(terminal.bells(), 0);

  std::string paper = line;
  for (char& c : paper)
    if (static_cast<uint8_t>(c) < 32) c = ' ';
  EXPECT_EQ(paper.substr(6, 20), "A" + std::string(11, ' ') + "Z" + std::string(7, ' '));
  EXPECT_EQ(sink.sent, "\r\n\r\n\r\n" + kHeading + "\r\n" + kRule + "\r\n" + paper + "\r\n" +
                           listingLine(2, recordFrom(kUrea)) + "\r\n" + kRule + "\r\n\x0c\r\n");
}

TEST_F(CatalogueListingTest, HeadingsGoToTheScreenFirstAndEachLineToThePrinterFirst) {
  writeCatalogue({kUrea, kMixed});
  std::vector<int> screenRowAtSend;
  sink.onSend = [&] { screenRowAtSend.push_back(console.cursorRow()); };
  EXPECT_TRUE(run(kStampante));
  // Three empty lines, two heading halves, the rule: the screen has its heading (rows 3, 4) already.
  // Each record line reaches the printer before the screen; the closing rule and form feed after.
  EXPECT_EQ(screenRowAtSend, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 6, 8, 8}));
}

TEST_F(CatalogueListingTest, EscAtTheChoiceListsNothing) {
  console.setColour(0, 7);
  console.clearScreen();
  console.moveCursor(4, 34);
  console.writeText("Z O L M I R A", PrintEnding::Stay);
  writeCatalogue({kUrea});
  EXPECT_TRUE(run("\x1b"));
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 4, 34, 13), "Z O L M I R A");  // drawn over, never cleared
  EXPECT_EQ(cellsText(grid, 15, 50, 15), "     Video     ");
  EXPECT_EQ(cellsText(grid, 16, 50, 15), "   Stampante   ");
  EXPECT_EQ(attributeAt(grid, 16, 50), 0x27);
  EXPECT_EQ(sink.opens, 0);
}

struct FailureCase {
  const char* name;
  PrinterTrouble openTrouble;  // known at once
  PrinterFailure outcome;      // known when the job has been handed over
  std::string message;
};

class PrinterFailureTest : public CatalogueListingTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PrinterFailureTest, TheCauseStaysUnderTheClosingRuleUntilAKey) {
  const FailureCase& c = GetParam();
  writeCatalogue({kUrea});
  sink.openTrouble = c.openTrouble;
  sink.outcome = c.outcome;
  terminal.type(kStampante);
  EXPECT_FALSE(run(""));  // waits for a key after the message
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 5, 1, 74), listingLine(1, recordFrom(kUrea)));  // the screen copy is whole
  EXPECT_EQ(rowText(grid, 6), kRule + " ");
  EXPECT_EQ(rowText(grid, 7), c.message + std::string(80 - c.message.size(), ' '));
  EXPECT_EQ(attributeAt(grid, 7, 1), 0x0C);
  EXPECT_EQ(attributeAt(grid, 7, static_cast<int>(c.message.size())), 0x0C);
  const PrinterTrouble trouble = c.openTrouble != PrinterTrouble::None ? c.openTrouble : c.outcome.trouble;
  EXPECT_FALSE(raisedErrors().empty());
  for (int code : raisedErrors()) EXPECT_EQ(code, errorNumberFor(trouble));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PrinterFailureTest,
    testing::Values(
        FailureCase{"NoServer", PrinterTrouble::NoServer, {}, "Nessun server di stampa - premere un tasto"},
        FailureCase{
            "NoDefault", PrinterTrouble::NoDefaultPrinter, {}, "Nessuna stampante predefinita - premere un tasto"},
        FailureCase{"Stopped",
                    PrinterTrouble::None,
                    {PrinterTrouble::StoppedOrRejecting},
                    "Stampante ferma o non accetta lavori - premere un tasto"},
        FailureCase{
            "Paper", PrinterTrouble::None, {PrinterTrouble::OutOfPaper}, "Stampante senza carta - premere un tasto"},
        FailureCase{"OffLine",
                    PrinterTrouble::None,
                    {PrinterTrouble::OffLine},
                    "Stampante spenta o non in linea - premere un tasto"},
        FailureCase{"Uncertain",
                    PrinterTrouble::None,
                    {PrinterTrouble::NotAnswering, true},
                    "Il server di stampa non risponde, esito incerto - premere un tasto"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueListingTest, AfterTheFirstFailureNothingMoreIsSentInThatListing) {
  writeCatalogue({kUrea, kMixed, kUrea});
  sink.sendTrouble = PrinterTrouble::OffLine;
  terminal.type(kStampante);
  EXPECT_FALSE(run(""));
  EXPECT_EQ(sink.opens, 1);
  EXPECT_EQ(sink.sends, 1) << "the printer is tried once per listing";
  EXPECT_EQ(sink.jobs, 0);
  // Every lost item still raises the error, as before: three empty lines,
  // the heading's two items, the rule, three records, the rule, the form feed.
  EXPECT_EQ(raisedErrors(), std::vector<int>(3 + 2 + 1 + 3 + 1 + 1, RunTimeError::DeviceTimeout));
}

TEST_F(CatalogueListingTest, KeysTypedWhileThePrinterWasAwaitedDoNotDismissTheMessage) {
  writeCatalogue({kUrea});
  sink.outcome = {PrinterTrouble::NotAnswering};
  sink.slicesToOutcome = 20;
  terminal.type(kStampante + "ab");                          // typed during the listing and the wait
  terminal.typeAt(clock.now + 5.0, KeyCode::ordinary('x'));  // typed once the message shows
  EXPECT_TRUE(run(""));
  EXPECT_EQ(terminal.keysLeft(), 0u);
  const ScreenGrid* waiting = terminal.lastShownWith(24, 1, "Attendere: stampante ...");
  ASSERT_NE(waiting, nullptr) << "a long wait is announced on row 24";
  EXPECT_EQ(attributeAt(*waiting, 24, 1), 0x0E);
  EXPECT_EQ(rowText(*waiting, 7), std::string(80, ' ')) << "nothing under the rule yet";
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 7, 1, 32), "Il server di stampa non risponde");
  EXPECT_EQ(rowText(grid, 24), std::string(80, ' ')) << "the notice is gone with the wait";
  EXPECT_EQ(attributeAt(grid, 24, 1), 0x0E);
}

TEST_F(CatalogueListingTest, AShortOrSuccessfulWaitLeavesNoTraceOnTheScreen) {
  writeCatalogue({kUrea});
  sink.slicesToOutcome = 3;
  EXPECT_TRUE(run(kStampante));  // no failure: no key is waited for
  EXPECT_EQ(terminal.lastShownWith(24, 1, "Attendere"), nullptr) << "a moment's wait goes unremarked";

  // A long wait that ends well puts row 24 back; the screen copy was shown first.
  sink.slicesToOutcome = 20;
  std::vector<std::string> ruleRowAtWait;
  sink.onAwait = [&] { ruleRowAtWait.push_back(rowText(terminal.shown(), 6)); };
  EXPECT_TRUE(run(kStampante));
  ASSERT_FALSE(ruleRowAtWait.empty());
  EXPECT_EQ(ruleRowAtWait.front(), kRule + " ") << "the screen copy is shown before the wait";
  EXPECT_NE(terminal.lastShownWith(24, 1, "Attendere: stampante ..."), nullptr);
  EXPECT_EQ(rowText(console.grid(), 24), std::string(80, ' '));
  EXPECT_EQ(rowText(console.grid(), 7), std::string(80, ' '));
  EXPECT_EQ(attributeAt(console.grid(), 24, 1), 0x0E);
}

TEST_F(CatalogueListingTest, ThePrinterIsTriedAgainInTheNextListing) {
  sink.openTrouble = PrinterTrouble::NoServer;
  terminal.type(kStampante);
  terminal.typeAt(clock.now + 1.0, KeyCode::ordinary('x'));
  EXPECT_TRUE(run(""));
  EXPECT_EQ(cellsText(console.grid(), 6, 1, 23), "Nessun server di stampa");
  sink.openTrouble = PrinterTrouble::None;
  EXPECT_TRUE(run(kStampante));  // no failure this time: no wait for a key
  EXPECT_EQ(rowText(console.grid(), 6), std::string(80, ' '));
  EXPECT_EQ(sink.opens, 2);
  EXPECT_EQ(sink.jobs, 1);
}

// /proc/self/mem opens, but reading its never-mapped first pages fails with
// EIO: a catalogue none of whose records can be read.
const std::string kUnreadableNote = "Record 1-100 illeggibili: Errore di I/O su periferica - premere un tasto";

TEST_F(CatalogueListingTest, RecordsThatCannotBeReadAreNamedUnderTheClosingRuleUntilAKey) {
  catalogue = "/proc/self/mem";
  terminal.type(kVideo + "ab");                              // typed during the listing
  terminal.typeAt(clock.now + 5.0, KeyCode::ordinary('x'));  // typed once the note shows
  EXPECT_TRUE(run(""));
  EXPECT_EQ(terminal.keysLeft(), 0u);
  const ScreenGrid* noted = terminal.lastShownWith(6, 1, kUnreadableNote);
  ASSERT_NE(noted, nullptr) << "the keys typed before did not dismiss it unseen";
  EXPECT_EQ(rowText(*noted, 5), kRule + " ");
  EXPECT_EQ(rowText(*noted, 6), kUnreadableNote + std::string(80 - kUnreadableNote.size(), ' '));
  EXPECT_EQ(attributeAt(*noted, 6, 1), 0x0C);
  EXPECT_EQ(attributeAt(*noted, 6, static_cast<int>(kUnreadableNote.size())), 0x0C);
  EXPECT_EQ(attributeAt(*noted, 6, 80), 0x0E);
  EXPECT_EQ(rowText(*noted, 7), std::string(80, ' '));
  EXPECT_EQ(raisedErrors(), std::vector<int>(100, RunTimeError::DeviceIoError));
}

// Reads of /proc/self/pagemap must come in whole 8-byte entries: each of
// 47 bytes fails with EINVAL, error 75, whose message is too long to leave
// room for the numbers beside it.
TEST_F(CatalogueListingTest, ALongErrorMessageGivesWayToTheNumbers) {
  catalogue = "/proc/self/pagemap";
  terminal.type(kVideo);
  EXPECT_FALSE(run(""));
  ASSERT_FALSE(raisedErrors().empty());
  ASSERT_EQ(raisedErrors().front(), RunTimeError::PathFileAccessError) << "pagemap reads fail otherwise here";
  const std::string note = "Record 1-100 illeggibili - premere un tasto";
  EXPECT_EQ(rowText(console.grid(), 6), note + std::string(80 - note.size(), ' '));
  EXPECT_EQ(attributeAt(console.grid(), 6, 1), 0x0C);
  EXPECT_EQ(console.cursorRow(), 6) << "nothing wrapped";
}

TEST_F(CatalogueListingTest, WithThePrinterTheReadNoteStandsAboveThePrintersOrAlone) {
  catalogue = "/proc/self/mem";
  struct Case {
    PrinterTrouble trouble;
    std::string printerNote;  // on the row under the read note
  };
  const Case cases[] = {
      {PrinterTrouble::None, ""},
      {PrinterTrouble::OutOfPaper, "Stampante senza carta - premere un tasto"},
  };
  for (const Case& c : cases) {
    sink.outcome = {c.trouble};
    terminal.type(kStampante);
    EXPECT_FALSE(run("")) << "a note waits for a key, even when the printer did well";
    const ScreenGrid& grid = console.grid();
    EXPECT_EQ(rowText(grid, 5), kRule + " ");
    EXPECT_EQ(cellsText(grid, 6, 1, static_cast<int>(kUnreadableNote.size())), kUnreadableNote);
    EXPECT_EQ(rowText(grid, 7), c.printerNote + std::string(80 - c.printerNote.size(), ' '));
    EXPECT_EQ(attributeAt(grid, 6, 1), 0x0C);
    EXPECT_EQ(attributeAt(grid, 7, 1), c.printerNote.empty() ? 0x0E : 0x0C);
    EXPECT_EQ(rowText(grid, 8), std::string(80, ' '));
  }
  // The paper copy has what could be read, and says under its closing rule
  // what it lacks.
  const std::string paper = "\r\n\r\n\r\n" + kHeading + "\r\n" + kRule + "\r\n" + kRule + "\r\n" +
                            "Record 1-100 illeggibili: Errore di I/O su periferica\r\n\x0c\r\n";
  EXPECT_EQ(sink.sent, paper + paper) << "both listings";
}

}  // namespace
