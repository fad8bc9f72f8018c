#include "tools/pictures/scenes.h"

#include "app/main_menu.h"
#include "catalogue/catalogue_file.h"
#include "console/printer/printer_channel.h"
#include "console/screen/text_console.h"
#include "tests/support/error_recorder.h"
#include "tests/support/fake_printer_sink.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temporary_folder.h"

const std::array<const char*, 7> kExampleTargets = {"50", "100", "100", "100", "", "120", "30"};
const std::array<const char*, 7> kImpossibleTargets = {"50", "100", "100", "100", "20", "120", "30"};

namespace {

// The program from its main screen on, as start-up leaves it: errors taken
// as the error policy takes them (here also counted, as a scene must raise
// none), the catalogue open; a printer that takes everything.
struct Session {
  explicit Session(const std::string& cataloguePath) : catalogue(cataloguePath) { catalogue.openCatalogue(); }
  ErrorRecorder errors;
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  FakePrinterSink sink;
  PrinterChannel printer{sink};
  CatalogueFile catalogue;

  // Runs the main loop on `keys`; true when it stopped waiting for the key
  // after the last one, as a scene must (or, with `toTheEnd`, when the keys
  // ended the program, as typing the catalogue in does).
  bool play(const std::string& keys, bool toTheEnd = false) {
    terminal.type(keys);
    try {
      runMainMenu(console, printer, catalogue);
    } catch (const ScriptExhausted&) {
      return !toTheEnd && errors.codes().empty();
    }
    return toTheEnd && terminal.keysLeft() == 0 && errors.codes().empty();
  }
};

// "Ins. / Mod.", then one pass a fertiliser: its number, its nine fields
// (Enter alone leaves one empty), "Si" to save; an empty number goes back.
std::string typingIn(const std::vector<ExampleFertiliser>& catalogue) {
  std::string keys = "i\r";
  for (const ExampleFertiliser& fertiliser : catalogue) {
    keys += fertiliser.number + "\r" + fertiliser.name + "\r";
    for (const std::string& content : fertiliser.contents) keys += content + "\r";
    keys += fertiliser.cost + "\rS";
  }
  return keys + "\r\x1b";
}

std::string targets(const std::array<const char*, 7>& values) {
  std::string keys = "o\r";
  for (const char* value : values) keys += std::string(value) + "\r";
  return keys + "S";
}

}  // namespace

bool typeCatalogueIn(const std::vector<ExampleFertiliser>& catalogue, const std::string& cataloguePath,
                     std::string& whyNot) {
  Session session(cataloguePath);
  if (session.play(typingIn(catalogue), true)) return true;
  whyNot = "typing the catalogue in did not end on the main screen";
  return false;
}

std::optional<std::vector<Scene>> playScenes(const std::vector<ExampleFertiliser>& catalogue, std::string& whyNot) {
  TemporaryFolder folder("zolmira-pictures");
  if (folder.path().empty()) {
    whyNot = "no temporary folder";
    return std::nullopt;
  }
  const std::string cataloguePath = folder.path() + "/ZOLMIRA.REL";
  if (!typeCatalogueIn(catalogue, cataloguePath, whyNot)) return std::nullopt;
  Session session(cataloguePath);
  // The compound, recalled for a new price: its stored line in the band,
  // Enter on the name and the seven contents, "64" being typed as the cost.
  const std::string recall = "i\r" + catalogue.back().number + "\r" + std::string(8, '\r') + "64";
  const std::pair<const char*, std::string> scripts[] = {
      {"menu-principale", ""},
      {"inserimento", recall},
      {"elenco", "s\r\r"},
      {"risultati", targets(kExampleTargets)},
      {"impossibile", targets(kImpossibleTargets)},
  };
  std::vector<Scene> scenes;
  for (const auto& [name, keys] : scripts) {
    if (!session.play(keys)) {
      whyNot = std::string("the scene ") + name + " did not stop where its keys lead";
      return std::nullopt;
    }
    scenes.push_back({name, session.console.grid()});
  }
  return scenes;
}
