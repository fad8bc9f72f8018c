#include "catalogue/exchange/csv_reading.h"

#include <gtest/gtest.h>

#include <random>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"

namespace {

using Cells = std::vector<std::string>;

TEST(CsvReading, RecordsKeepTheLineTheyStartOn) {
  const CsvTable table = readCsv("a;b\r\n\r\n\"x\ny\";2\r\n;\r\nlast;3");
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.records.size(), 3u);
  EXPECT_EQ(table.records[0].line, 1);
  EXPECT_EQ(table.records[1].line, 3);
  EXPECT_EQ(table.records[1].cells, (Cells{"x\ny", "2"}));
  EXPECT_EQ(table.records[2].line, 6);  // the line of empty cells is left out
  EXPECT_EQ(table.records[2].cells, (Cells{"last", "3"}));
}

// Old spreadsheets end their lines with CR alone; the lines are still
// counted, a CR LF being one line end and not two.
TEST(CsvReading, LinesEndedByCrAloneAreCountedToo) {
  const CsvTable table = readCsv("a;b\r1;2\r\r\"x\ry\";3\r\n4;5\n6;7\r");
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.records.size(), 5u);
  const int lines[] = {1, 2, 4, 6, 7};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(table.records[i].line, lines[i]) << i;
  EXPECT_EQ(table.records[2].cells, (Cells{"x\ry", "3"}));
}

// A quote inside an unquoted field or after a closing quote is what strict
// RFC 4180 refuses; the reason is said in Italian, with its line.
TEST(CsvReading, AStrayQuoteIsAnErrorSaidInItalian) {
  for (const char* text : {"a;b\n1;Ur\"ea\n", "a;b\n1;\"Urea\"x\n"}) {
    const CsvTable table = readCsv(text);
    EXPECT_EQ(table.error, "virgolette fuori posto") << text;
    EXPECT_EQ(table.errorLine, 2) << text;
  }
}

TEST(CsvReading, BlanksBelongToTheFieldAndQuotesAreUndone) {
  const CsvTable table = readCsv(" a ,\"b;\"\"c\"\" \"\n");
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.separator, ',');
  EXPECT_EQ(table.records[0].cells, (Cells{" a ", "b;\"c\" "}));
}

TEST(CsvReading, TheSeparatorComesFromTheHeaderLine) {
  EXPECT_EQ(separatorOfHeader("a;b\nc,d"), ';');
  EXPECT_EQ(separatorOfHeader("a,b\nc;d"), ',');
  EXPECT_EQ(separatorOfHeader("\"a;b\",c\n"), ',');
  EXPECT_EQ(separatorOfHeader("a\tb\tc\n1,5\t2\t3"), '\t');
  EXPECT_EQ(separatorOfHeader("a,b\tc,d\n"), ',');    // the most often
  EXPECT_EQ(separatorOfHeader("a;b\tc\n"), ';');      // as often: ";" first
  EXPECT_EQ(separatorOfHeader("\"a\tb\";c\n"), ';');  // a tab inside quotes is no separator
  EXPECT_EQ(separatorOfHeader("numero nome\n"), ',');
}

TEST(CsvReading, TabSeparatedCellsKeepTheirBlanks) {
  const CsvTable table = readCsv("a\tb\n 1,5 \t\"x\ty\"\n");
  ASSERT_EQ(table.error, "");
  EXPECT_EQ(table.separator, '\t');
  ASSERT_EQ(table.records.size(), 2u);
  EXPECT_EQ(table.records[1].cells, (Cells{" 1,5 ", "x\ty"}));
}

TEST(CsvReading, AnUnclosedQuoteIsAnErrorWithItsLine) {
  const CsvTable table = readCsv("a;b\n1;\"open\n2;3\n");
  EXPECT_NE(table.error, "");
  EXPECT_EQ(table.errorLine, 2);
}

TEST(CsvReading, AByteOrderMarkIsDropped) {
  EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFnumero"), "numero");
  EXPECT_EQ(withoutByteOrderMark("numero"), "numero");
}

TEST(CsvWriting, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(csvLine({"1", "Urea 46", "", "62,00"}), "1;Urea 46;;62,00\r\n");
  EXPECT_EQ(csvLine({"a;b", " lead", "trail ", "q\"q", "l\nf"}),
            "\"a;b\";\" lead\";\"trail \";\"q\"\"q\";\"l\nf\"\r\n");
  // What is written reads back as it was.
  const CsvTable table = readCsv(csvLine({"a;b", " lead", "q\"q", "l\nf"}));
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.records[0].cells, (Cells{"a;b", " lead", "q\"q", "l\nf"}));
}

TEST(CsvReading, StopsAtTheRecordBeyondTheMostAskedFor) {
  const CsvTable table = readCsv("h\r\n1\r\n\r\n\"2\n2\"\r\n3\r\n4\r\n", 3);
  ASSERT_EQ(table.records.size(), 3u);
  EXPECT_EQ(table.records[2].cells, (Cells{"2\n2"}));
  EXPECT_EQ(table.tooManyRecordsFrom, 6);  // the line of "3"
  EXPECT_EQ(readCsv("h\n1\n2\n", 3).tooManyRecordsFrom, 0);
}

TEST(CsvReading, AScanHandsEveryRecordOverUntilTheTakerStops) {
  std::vector<int> lines;
  const CsvScan scan = scanCsv("a\n\nb\rc\n", [&](CsvRecord& record) {
    lines.push_back(record.line);
    return record.cells[0] != "b";
  });
  EXPECT_EQ(lines, (std::vector<int>{1, 3}));
  EXPECT_TRUE(scan.stopped);
}

// A text without a quote is read without libcsv's calls per byte; a quote
// at its very end (an empty quoted cell on a line of its own, which gives no
// record) sends the same text through libcsv: both must hand over the same
// records, on the same lines, and stop at the same one.
TEST(CsvReading, TextsWithoutQuotesReadAsLibcsvReadsThem) {
  std::mt19937 draw(4180);
  const std::string alphabet[] = {"a", "7", " ", "\t", ";", ";", ",", "\r", "\n", "\r\n", "\xC3\xA9", "'", "="};
  long records = 0;
  for (int text = 0; text < 20000; ++text) {
    std::string bytes;
    const int length = int(draw() % 60);
    for (int i = 0; i < length; ++i) bytes += alphabet[draw() % std::size(alphabet)];
    const size_t stopAfter = draw() % 6;  // 5: never
    const auto scanned = [&](const std::string& input, CsvScan& scan) {
      std::vector<CsvRecord> taken;
      scan = scanCsv(input, [&](CsvRecord& record) {
        taken.push_back(record);
        return taken.size() != stopAfter;
      });
      return taken;
    };
    CsvScan direct, throughLibcsv;
    const std::vector<CsvRecord> mine = scanned(bytes, direct);
    const std::vector<CsvRecord> theirs = scanned(bytes + "\n\"\"", throughLibcsv);
    ASSERT_EQ(mine.size(), theirs.size()) << testing::PrintToString(bytes);
    for (size_t r = 0; r < mine.size(); ++r) {
      EXPECT_EQ(mine[r].line, theirs[r].line) << testing::PrintToString(bytes);
      EXPECT_EQ(mine[r].cells, theirs[r].cells) << testing::PrintToString(bytes);
    }
    EXPECT_EQ(direct.separator, throughLibcsv.separator);
    EXPECT_EQ(direct.stopped, throughLibcsv.stopped) << testing::PrintToString(bytes);
    EXPECT_EQ(direct.error, "");
    EXPECT_EQ(throughLibcsv.error, "");
    records += long(mine.size());
  }
  EXPECT_GT(records, 20000);
}

TEST(Cp437Text, Utf8BothWays) {
  EXPECT_EQ(cp437ToUtf8("Citt\x85 \xEE\x10"), "Città ε►");
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c :
       {Case{"\xC3\xA0", true}, Case{"\xE2\x82\xAC", true}, Case{"\xF0\x9F\x8C\xB1", true}, Case{"\xC3", false},
        Case{"\xC0\xA0", false}, Case{"\xED\xA0\x80", false}, Case{"\x80", false}, Case{"\xE2\x28\xA1", false}}) {
    EXPECT_EQ(decodeUtf8(c.text, 0).has_value(), c.valid) << c.text;
  }
}

}  // namespace
