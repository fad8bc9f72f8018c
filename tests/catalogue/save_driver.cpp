// A scripted session that saves records for ever: the real insert, search
// and modify screen on the scripted front end, writing ZOLMIRA.REL at the
// path given.  Each pass types the number of the next record of
// kSavedNumbers and the answers of its next generation, and confirms.  It
// prints "confirm N G" as it hands over the confirming key and "asked" when
// the screen asks for the next number, so that the kill test knows what was
// under way when it killed it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/screens/catalogue_editor.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/catalogue/save_session.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/scripted_terminal.h"

namespace {

void ignoreError(int) {}

class SavingTerminal : public ScriptedTerminal {
 public:
  SavingTerminal(FakeClock* clock, const std::string& file) : ScriptedTerminal(clock) {
    for (int n : kSavedNumbers) generation_[n] = savedGeneration(recordBytes(file, n));
  }

  // A key is typed only when the screen waits for one: a mere look (the
  // pause after "Modificato" looks, and takes a key typed then for nothing)
  // finds none.
  void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) override {
    if (keysLeft() == 0 && timeout == kNoDeadline) typeNextPass();
    ScriptedTerminal::collectKeys(keys, timeout);
  }

 private:
  static std::string recordBytes(const std::string& file, int n) {
    const FertiliserRecord record = recordAt(file, n);
    return std::string(record.bytes.begin(), record.bytes.end());
  }
  // The keys of one pass, given one at a time so that the confirming key is
  // announced just before the screen reads it.
  void typeNextPass() {
    if (!pass_.empty()) {
      const char key = pass_.front();
      pass_.erase(0, 1);
      if (pass_.empty()) std::printf("confirm %d %d\n", number_, generation_[number_]);
      std::fflush(stdout);
      type(std::string(1, key));
      return;
    }
    std::printf("asked\n");
    number_ = kSavedNumbers[next_++ % std::size(kSavedNumbers)];
    const int g = ++generation_[number_];
    pass_ = std::to_string(number_) + "\r" + savedName(number_, g) + "\r";
    for (int k = 0; k < 7; ++k) pass_ += std::to_string(savedContent(g)) + "\r";
    pass_ += std::to_string(savedCost(g)) + "\rS";
    typeNextPass();
  }

  int generation_[101] = {};
  std::string pass_;
  int number_ = 0;
  size_t next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_driver CATALOGUE\n");
    return 2;
  }
  setRunTimeErrorHandler(ignoreError);
  std::ifstream in(argv[1], std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  FakeClock clock;
  SavingTerminal terminal(&clock, file);
  TextConsole console(terminal, clock);
  CatalogueFile catalogue(argv[1]);
  catalogue.openCatalogue();
  runCatalogueEditor(console, catalogue);  // never leaves: every pass has a number
  return 1;
}
