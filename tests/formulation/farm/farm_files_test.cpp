// The fields and packs files read with the catalogue's CSV rules: what a
// good file gives, and for a bad one each problem with its line, column and
// why.
#include <gtest/gtest.h>

#include "formulation/farm/fields_csv.h"
#include "formulation/farm/packs_csv.h"

namespace {

// The text opens with a UTF-8 byte order mark and ends its lines with CR LF. Neither may reach a
// cell: a mark left on the first heading would hide the column Ettari.
TEST(FieldsFile, SemicolonsAndDecimalCommaInAnyOrderAndCase) {
  const FieldsReading reading = readFieldsCsv(
      "\xEF\xBB\xBF"
      "Ettari;CAMPO;ks;Coltura;NP\r\n3,40;Mais nord;30;mais;50\r\n0,7; Orto ;;ortaggi;12\r\n");
  // The message calls front() on the list, which is sound because the stream is evaluated only
  // when the assertion fails, that is when there is a problem to show.
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().why;
  ASSERT_EQ(reading.fields.size(), 2u);
  EXPECT_EQ(reading.fields[0].name, "Mais nord");
  // The comparison is exact, so the decimal comma must give the very double that the literal 3.40
  // gives.
  EXPECT_EQ(reading.fields[0].hectares, 3.40);
  EXPECT_EQ(reading.fields[0].target[NutrientForm::kSulphate], 30);
  EXPECT_EQ(reading.fields[0].target[NutrientForm::nQuick], 50);
  // No heading asks for this form, so its target stays 0. The empty ks cell of Orto is likewise no
  // problem.
  EXPECT_EQ(reading.fields[0].target[NutrientForm::nMedium], 0);
  EXPECT_EQ(reading.fields[1].name, "Orto");
  EXPECT_EQ(reading.fields[1].line, 3);
  // A heading the reader does not know is kept with its own capitals, and each field's kept cells
  // follow the order of keptNames.
  EXPECT_EQ(reading.keptNames, std::vector<std::string>{"Coltura"});
  EXPECT_EQ(reading.fields[1].kept, std::vector<std::string>{"ortaggi"});
}

TEST(FieldsFile, CommasAndDecimalPoint) {
  // With commas between the cells the decimals take a point, and the comma inside the quotes
  // belongs to the name.
  const FieldsReading reading = readFieldsCsv("campo,ettari,NL\n\"Nord, basso\",1.25,100\n");
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().why;
  EXPECT_EQ(reading.fields[0].name, "Nord, basso");
  EXPECT_EQ(reading.fields[0].hectares, 1.25);
}

// One refused file and its first problem. An empty column means that the problem belongs to the
// line or the file and not to one cell; why is only a part of the expected message.
struct BadFile {
  const char* text;
  int line;
  const char* column;
  const char* why;
};

class BadFieldsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFieldsFile, IsRefusedWithWhereAndWhy) {
  const BadFile bad = GetParam();
  const FieldsReading reading = readFieldsCsv(bad.text);
  // This must stop the test, since front() on an empty list is undefined.
  ASSERT_FALSE(reading.problems.empty());
  // One bad line is enough to give up the fields of the whole file.
  EXPECT_TRUE(reading.fields.empty());
  EXPECT_EQ(reading.problems.front().line, bad.line);
  EXPECT_EQ(reading.problems.front().column, bad.column);
  EXPECT_NE(reading.problems.front().why.find(bad.why), std::string::npos) << reading.problems.front().why;
}

// Several cases sit next to a limit: 100000 is just above 99999,99 and 1000 just above 999. The
// hectares 0,0000000000000005 differ from 0 by so little that a rounding tolerance would hide
// their extra decimals, yet they must be refused for them. The byte C3 opens a two-byte UTF-8
// character that the semicolon then breaks off.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFieldsFile,
    ::testing::Values(BadFile{"", 1, "", "file vuoto"}, BadFile{"campo;NP\nA;1\n", 1, "", "manca la colonna ettari"},
                      BadFile{"campo;ettari;NP;np\nA;1;2;3\n", 1, "", "colonna ripetuta"},
                      BadFile{"campo;ettari;NP\nA;0;1\n", 2, "ettari", "sopra 0"},
                      BadFile{"campo;ettari;NP\nA;1,5x;1\n", 2, "ettari", "non è un numero"},
                      BadFile{"campo;ettari;NP\nA;100000;1\n", 2, "ettari", "oltre 99999,99"},
                      BadFile{"campo;ettari;NP\nA;1,001;1\n", 2, "ettari", "più di due decimali"},
                      BadFile{"campo;ettari;NP\nA;0,0000000000000005;1\n", 2, "ettari", "più di due decimali"},
                      BadFile{"campo;ettari;NP\nA;1;1,5\n", 2, "NP", "non è un numero intero"},
                      BadFile{"campo;ettari;NP\nA;1;1000\n", 2, "NP", "fuori da 0-999"},
                      BadFile{"campo;ettari;NP\nA;1;0\n", 2, "", "nessun obiettivo sopra 0"},
                      BadFile{"campo;ettari;NP\n\xC3;1;1\n", 2, "campo", "non è testo UTF-8"},
                      BadFile{"campo;ettari;NP\nA\x01;1;1\n", 2, "campo", "carattere di controllo"},
                      BadFile{"campo;ettari;NP\n\"A;1;1\n", 2, "", "virgolette"},
                      BadFile{"campo;ettari;NP;\nA;1;1;x\n", 2, "", "non ha nome"}));

TEST(FieldsFile, EveryBadLineIsNamed) {
  const FieldsReading reading = readFieldsCsv("campo;ettari;NP\nA;0;1\nB;1;1\nC;1;-1\nA;1;1\n");
  ASSERT_EQ(reading.problems.size(), 2u);
  EXPECT_EQ(reading.problems[0].line, 2);
  EXPECT_EQ(reading.problems[1].line, 4);
  EXPECT_TRUE(reading.fields.empty());
}

TEST(FieldsFile, FortyCharactersAreANameFortyOneAreNot) {
  const std::string forty(40, 'x');
  EXPECT_TRUE(readFieldsCsv("campo;ettari;NP\n" + forty + ";1;1\n").problems.empty());
  // Twenty x, twenty e and the accent make 41 code points, though only 40 letters are seen on the
  // screen; the limit counts the code points.
  EXPECT_TRUE(readFieldsCsv("campo;ettari;NP\n" + std::string(20, 'x') + std::string(20, 'e') + "\xCC\x81;1;1\n")
                  .problems.size() == 1);  // the combining accent is one character more
  const FieldsReading tooLong = readFieldsCsv("campo;ettari;NP\n" + forty + "x;1;1\n");
  ASSERT_EQ(tooLong.problems.size(), 1u);
  EXPECT_EQ(tooLong.problems[0].why, "più di 40 caratteri");
}

TEST(FieldsFile, AThousandFieldsAtMost) {
  std::string text = "campo;ettari;NP\n";
  for (size_t i = 0; i <= kMostFields; ++i) text += "C" + std::to_string(i) + ";1;1\n";
  const FieldsReading reading = readFieldsCsv(text);
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.problems[0].line, static_cast<int>(kMostFields) + 2);
}

// Plays the catalogue for the packs reader, which asks it whether a fertiliser has the given
// number.
bool onlyOneToSeven(int number) { return number >= 1 && number <= 7; }

TEST(PacksFile, BagsAndStock) {
  const PacksReading reading = readPacksCsv("Numero;Sacco kg;Scorta KG\n1;25;\n3;;12,5\n5;600;1000\n", onlyOneToSeven);
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().why;
  // Packs are indexed by fertiliser number and not by line: packs[3] comes from the second data
  // line. An empty cell reads as 0.
  EXPECT_EQ(reading.packs[1].bagKg, 25.0);
  EXPECT_EQ(reading.packs[1].stockKg, 0.0);
  EXPECT_EQ(reading.packs[3].bagKg, 0.0);
  EXPECT_EQ(reading.packs[3].stockKg, 12.5);
  EXPECT_EQ(reading.packs[5].bagKg, 600.0);
  EXPECT_EQ(reading.packs[2].bagKg, 0.0);  // no line: loose, no stock
}

class BadPacksFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadPacksFile, IsRefusedWithWhereAndWhy) {
  const BadFile bad = GetParam();
  const PacksReading reading = readPacksCsv(bad.text, onlyOneToSeven);
  ASSERT_FALSE(reading.problems.empty());
  EXPECT_EQ(reading.packs[1].bagKg, 0.0) << "nothing kept of a bad file";
  EXPECT_EQ(reading.problems.front().line, bad.line);
  EXPECT_EQ(reading.problems.front().column, bad.column);
  EXPECT_NE(reading.problems.front().why.find(bad.why), std::string::npos) << reading.problems.front().why;
}

// The numbers 0 and 8 fail for different reasons: 0 is outside 1-100, while 8 is within it but
// refused by onlyOneToSeven. A repeated number is reported at its second line, with the first line
// named in the message. An unknown column is an error here, whereas the fields file keeps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPacksFile,
    ::testing::Values(BadFile{"sacco kg\n25\n", 1, "", "manca la colonna numero"},
                      BadFile{"numero;sacco kg;colore\n1;25;rosso\n", 1, "", "colonna sconosciuta"},
                      BadFile{"numero;sacco kg\n1;25\n8;25\n", 3, "numero", "nessun concime con questo numero"},
                      BadFile{"numero;sacco kg\n1;25\n0;25\n", 3, "numero", "fuori da 1-100"},
                      BadFile{"numero;sacco kg\n1;25\n1;50\n", 3, "numero", "già dato alla riga 2"},
                      BadFile{"numero;sacco kg\n1;25\n2;-25\n", 3, "sacco kg", "è negativo"},
                      BadFile{"numero;sacco kg\n1;25\n2;20000\n", 3, "sacco kg", "oltre 10000 kg"},
                      BadFile{"numero;scorta kg\n1;x\n", 2, "scorta kg", "non è un numero"},
                      BadFile{"numero;scorta kg\n1;-0,5\n", 2, "scorta kg", "è negativo"},
                      BadFile{"numero;sacco kg\n1;0,00000000001\n", 2, "sacco kg", "più di due decimali"},
                      BadFile{"numero;scorta kg\n1;1;2\n", 2, "", "ha 3 campi invece di 2"}));

}  // namespace

namespace {

TEST(FieldsFile, TheUsersOwnCellsArePlainTextAndLoseTheirFormulaGuard) {
  // The apostrophe before = or + is taken off both in the name and in a kept cell, so the stored
  // text is the one the user meant.
  const FieldsReading good = readFieldsCsv("campo;ettari;NP;nota\n'=Nord;1;1;'+3 dosi\n");
  ASSERT_TRUE(good.problems.empty()) << good.problems.front().why;
  EXPECT_EQ(good.fields[0].name, "=Nord");
  EXPECT_EQ(good.fields[0].kept, std::vector<std::string>{"+3 dosi"});
  // Kept cells are checked as well: the escape character in nota is refused under that column's
  // own heading.
  const FieldsReading bad = readFieldsCsv("campo;ettari;NP;nota\nNord;1;1;a\x1b[2J\n");
  ASSERT_EQ(bad.problems.size(), 1u);
  EXPECT_EQ(bad.problems[0].column, "nota");
}

}  // namespace
