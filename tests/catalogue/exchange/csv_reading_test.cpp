#include "catalogue/exchange/csv_reading.h"

#include <gtest/gtest.h>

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
