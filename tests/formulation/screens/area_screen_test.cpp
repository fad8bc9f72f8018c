// "Superficie e sacchi" on the scripted terminal: before any answer, an
// answer taken to a field's area with the packs file beside the catalogue
// (its stock used first), its paper copy byte for byte, a packs file with a
// bad line, and an area that is no area.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/printer/printer_channel.h"
#include "console/screen/text_console.h"
#include "formulation/screens/area_screen.h"
#include "tests/support/fake_printer_sink.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temporary_folder.h"

namespace {

const std::string kRule(79, '=');

struct AreaScreenTest : ::testing::Test {
  // Runs the screen; true when it went back to the main screen by itself.
  bool run(const std::string& keys, const SessionAnswer& answer) {
    terminal.type(keys);
    try {
      runAreaScreen(console, printer, folder.path() + "/ZOLMIRA.REL", answer);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  void writePacks(const std::string& text) const {
    std::ofstream(packsPathBeside(folder.path() + "/ZOLMIRA.REL"), std::ios::binary) << text;
  }
  std::string row(int number) const {
    std::string text = rowText(console.grid(), number);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  TemporaryFolder folder{"zolmira-area"};
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  FakePrinterSink sink;
  PrinterChannel printer{sink};
};

// Urea at 2 Ql/ha and potassium chloride at 1.5, as the results list them.
SessionAnswer ureaAndChloride() {
  SessionAnswer answer;
  answer.computed = true;
  answer.doses = {{1, "Urea 46             ", 2.0f, 60.0f}, {5, "Cloruro potassico 60", 1.5f, 50.0f}};
  answer.present[1] = answer.present[5] = true;
  return answer;
}

std::string line(int number, const char* name, const char* quintals, const char* kg, const char* bag, const char* bags,
                 const char* cost) {
  char text[100];
  std::snprintf(text, sizeof text, "%3d   %-20s%11s%10s%10s%8s%13s", number, name, quintals, kg, bag, bags, cost);
  return text;
}

TEST_F(AreaScreenTest, BeforeAnyAnswerItSaysSoUntilAKey) {
  EXPECT_FALSE(run("", SessionAnswer{}));  // waits for a key
  EXPECT_EQ(row(1), std::string(30, ' ') + "SUPERFICIE E SACCHI");
  EXPECT_EQ(row(12), "    Nessuna formula calcolata finora: prima l'Ottimizzazione - premere un tasto");
  EXPECT_TRUE(run("x", SessionAnswer{}));
}

TEST_F(AreaScreenTest, TheAnswerForTheAreaInWholeBagsTheStockFirstAndOnPaper) {
  writePacks("numero;sacco kg;scorta kg\n1;50;30\n");
  // 2 ha: urea 400 kg, 30 in the store, 370 in 8 bags of 50; the chloride loose, 300 kg.
  EXPECT_TRUE(run("2\rS", ureaAndChloride()));
  const std::string urea = line(1, "Urea 46", "2.00", "400.00", "50", "8", "240.00");
  const std::string chloride = line(5, "Cloruro potassico 60", "1.50", "300.00", "sfuso", "-", "150.00");
  const std::string total = " Costo degli acquisti \xEE. :" + std::string(52 - 6, ' ') + "390.00";
  EXPECT_EQ(row(3), " Superficie del campo (Ha):      2.00");
  EXPECT_EQ(row(5), "n.p.  Nome Concime          Ql. x Ha.        kg  Sacco kg  Sacchi     Costo \xEE.");
  EXPECT_EQ(row(6), kRule);
  EXPECT_EQ(row(7), urea);
  EXPECT_EQ(row(8), chloride);
  EXPECT_EQ(row(9), kRule);
  EXPECT_EQ(row(10), total);
  EXPECT_EQ(row(12), "Sacchi e scorta da ZOLMIRA-SACCHI.csv");
  EXPECT_EQ(sink.sent, "\r\n\r\n\r\n" + std::string(29, ' ') + "SUPERFICIE E SACCHI\r\n\r\nSuperficie 2.00 Ha\r\n" +
                           "n.p.  Nome Concime          Ql. x Ha.        kg  Sacco kg  Sacchi     Costo \xEE.\r\n" +
                           kRule + "\r\n" + urea + "\r\n" + chloride + "\r\n" + kRule + "\r\n" + total + "\r\n\f\r\n");
  EXPECT_EQ(sink.jobs, 1);
}

TEST_F(AreaScreenTest, NoPrintWhenNotAsked) {
  // The field takes the decimal comma as every number field does.
  EXPECT_TRUE(run("1,5\rN", ureaAndChloride()));
  EXPECT_EQ(row(3), " Superficie del campo (Ha):      1.50");
  EXPECT_EQ(row(12), "Nessun ZOLMIRA-SACCHI.csv: tutto sfuso, senza scorta");
  EXPECT_EQ(row(7), line(1, "Urea 46", "2.00", "300.00", "sfuso", "-", "180.00"));
  EXPECT_EQ(sink.sent, "");
}

TEST_F(AreaScreenTest, APacksFileWithABadLineIsNamedAndLeftAside) {
  writePacks("numero;sacco kg;scorta kg\n1;-50;\n");
  EXPECT_TRUE(run("1\rN", ureaAndChloride()));
  EXPECT_EQ(row(12), "ZOLMIRA-SACCHI.csv riga 2: \x8A negativo: tutto sfuso");
  EXPECT_EQ(row(7), line(1, "Urea 46", "2.00", "200.00", "sfuso", "-", "120.00"));
}

TEST_F(AreaScreenTest, NoAreaGoesBackToTheMainScreen) {
  for (const std::string keys : {"\r", "0\r", "-2\r", "\x1b"}) {
    EXPECT_TRUE(run(keys, ureaAndChloride())) << keys;
    EXPECT_EQ(row(5), "") << keys;
  }
  EXPECT_EQ(sink.sent, "");
}

}  // namespace
