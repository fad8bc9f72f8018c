// A long random session through every screen: the real main loop under the
// program's error policy, on the scripted front end, with keys drawn from
// the session mix.  After every save the catalogue must keep its
// invariants, the record written must be whole, and the screen must have
// said "Modificato" for it; no screen may touch
// row 25.  The keys run to ZOLMIRA_SESSION_KEYS (10,000 by default; `make
// long` runs 100,000) from the seed ZOLMIRA_SESSION_SEED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "app/error_policy.h"
#include "app/main_menu.h"
#include "catalogue/catalogue_file.h"
#include "console/printer/printer_channel.h"
#include "console/printer/printer_failure.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/fake_printer_sink.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/session_keys.h"
#include "tests/support/temporary_folder.h"

namespace {

long settingOr(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != 0 ? std::strtol(text, nullptr, 10) : fallback;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a screen shows its title, and its name for the report.
struct ScreenMark {
  const char* name;
  int row, column;
  const char* text;
};
constexpr ScreenMark kScreens[] = {
    {"main", 4, 34, "Z O L M I R A"},        {"editor", 2, 20, "I N S E R."},
    {"listing", 3, 1, "n.p.  Nome Concime"}, {"targets", 3, 33, "OTTIMIZZAZIONE"},
    {"results", 1, 35, "RISULTATI:"},        {"help", 2, 24, "Ottimizzazione della concimazione"},
};

// Hands out the session's keys one at a time and checks the catalogue each
// time the program waits for one.
class SessionTerminal : public ScriptedTerminal {
 public:
  SessionTerminal(FakeClock* clock, std::string path, long keys, unsigned seed)
      : ScriptedTerminal(clock),
        clock_(clock),
        path_(std::move(path)),
        keysLeft_(keys),
        random_(seed),
        file_(fileBytes(path_)) {}

  void show(const ScreenGrid& grid) override {
    ScriptedTerminal::show(grid);
    ASSERT_EQ(cellsText(grid, 25, 1, 6), "row 25") << "a screen wrote row 25";
    for (const ScreenMark& mark : kScreens)
      if (cellsText(grid, mark.row, mark.column, static_cast<int>(std::string(mark.text).size())) == mark.text)
        seen.insert(mark.name);
    for (int row = 1; row <= 24; ++row)
      if (cellsText(grid, row, 29, 10) == "Modificato") saidSaved_ = true;
  }

  // The next key is typed a moment after the last one came, so that a
  // screen that empties the keyboard before it asks finds it empty.
  void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) override {
    checkCatalogue();
    if (keysLeft() == 0 && keysLeft_ > 0) {
      --keysLeft_;
      typeAt(clock_->now + kTypingPause, sessionKey(static_cast<uint8_t>(random_())));
    }
    ScriptedTerminal::collectKeys(keys, timeout);
  }

  void checkCatalogue() {
    const std::string now = fileBytes(path_);
    if (now == file_) return;
    ++saves;
    EXPECT_EQ(catalogueFault(now), "") << "after save " << saves;
    EXPECT_EQ(changeFault(file_, now), "") << "after save " << saves;
    EXPECT_TRUE(saidSaved_) << "save " << saves << " was never confirmed on the screen";
    saidSaved_ = false;
    file_ = now;
  }

  long keysToGo() const { return keysLeft_; }
  std::set<std::string> seen;
  int saves = 0;

 private:
  static constexpr double kTypingPause = 0.05;  // seconds
  FakeClock* clock_;
  std::string path_;
  long keysLeft_;
  std::mt19937 random_;
  std::string file_;
  bool saidSaved_ = false;
};

std::string recordText(char status, const std::string& fields) { return status + fields + "\n\r"; }

TEST(RandomSession, EveryScreenKeepsTheCatalogueWholeAfterEverySave) {
  const long keys = settingOr("ZOLMIRA_SESSION_KEYS", 10000);
  const auto seed = static_cast<unsigned>(settingOr("ZOLMIRA_SESSION_SEED", 2026));
  SCOPED_TRACE("ZOLMIRA_SESSION_SEED=" + std::to_string(seed) + " ZOLMIRA_SESSION_KEYS=" + std::to_string(keys));
  TemporaryFolder folder;
  const std::string path = folder.path() + "/ZOLMIRA.REL";
  std::ofstream(path, std::ios::binary) << recordText('P', "Urea                46 0 0 0 0 0 0    850.00")
                                        << recordText('P', "Cloruro potassico    0 0 0 0 060 0    500.00")
                                        << recordText('V', std::string(44, ' '));

  FakeClock clock;
  SessionTerminal terminal(&clock, path, keys, seed);
  TextConsole console(terminal, clock);
  console.moveCursor(25, 1);
  console.writeText("row 25", PrintEnding::Stay);
  FakePrinterSink sink;
  PrinterChannel printer(sink);
  CatalogueFile catalogue(path);
  putErrorPolicyInForce();
  catalogue.openCatalogue();
  // "Fine" and Esc end the loop; the session starts it again, each time
  // with the printer working or out of paper in turn.
  for (int run = 0; terminal.keysToGo() > 0 || terminal.keysLeft() > 0; ++run) {
    sink.openTrouble = run % 3 == 2 ? PrinterTrouble::OutOfPaper : PrinterTrouble::None;
    try {
      runMainMenu(console, printer, catalogue);
    } catch (const ScriptExhausted&) {
      break;
    }
  }
  catalogue.closeCatalogue();
  setRunTimeErrorHandler(nullptr);
  terminal.checkCatalogue();

  for (const ScreenMark& mark : kScreens) EXPECT_TRUE(terminal.seen.count(mark.name)) << mark.name << " never shown";
  EXPECT_GE(terminal.saves, keys / 1000) << "the session got stuck on some screen";
  std::printf("%ld keys, %d saves, screens seen: %zu of %zu\n", keys, terminal.saves, terminal.seen.size(),
              std::size(kScreens));
}

}  // namespace
