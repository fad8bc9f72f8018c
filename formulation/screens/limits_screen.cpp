#include "formulation/screens/limits_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/unreadable_records.h"
#include "console/screen/cp437.h"
#include "console/screen/key_code.h"
#include "console/screen/text_console.h"
#include "formulation/limits/limit_reading.h"
#include "formulation/limits/limit_words.h"
#include "formulation/load_candidates.h"

namespace {

constexpr int kListTop = 4, kListRows = 14;
constexpr int kCatalogueColumn = 42;
constexpr int kCommandRow = 23, kMessageRow = 24;
constexpr const char* kCommandLabel = " Vincolo: ";
constexpr size_t kLongestCommand = 60;
constexpr size_t kLeftWidth = 40, kRightWidth = 39;
constexpr const char* kCursorMark = "\x16";  // the field editor's cursor mark

struct Catalogue {
  FormulationProblem problem;
  CandidatePositions numbers{};
};

Catalogue readCatalogue(CatalogueFile& catalogue) {
  UnreadableRecords unreadable;
  return {loadCandidates(catalogue, unreadable), cataloguePositions(catalogue)};
}

std::string cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

void writeRow(TextConsole& console, int row, int column, const std::string& text, size_t width) {
  console.moveCursor(row, column);
  std::string shown = cut(text, width);
  shown.resize(width, ' ');
  console.writeUnfittedGlyphs(shown);
}

// The candidate position of catalogue number `number`, 0 when it is not in the catalogue.
int positionOf(const Catalogue& shown, int number) {
  for (int c = 1; c <= shown.problem.candidateCount; ++c)
    if (shown.numbers[size_t(c)] == number) return c;
  return 0;
}

// `name` in at most `width` characters: whole words from its end left out
// ("Nitrato ammonico 34" is not to read as "Nitrato ammonico 3"), or cut
// within its first word when that alone is too long.
std::string shortened(const std::string& name, size_t width) {
  std::string kept = name;
  while (kept.size() > width && kept.find(' ') != std::string::npos) {
    kept.erase(kept.find_last_of(' '));
    kept.erase(kept.find_last_not_of(' ') + 1);
  }
  return cut(kept, width);
}

// A limit's words in at most `width` characters: a long name is shortened,
// so that its dose and unit always show whole.
std::string listedWords(const MixLimit& limit, const Catalogue& shown, size_t width) {
  std::string words = limitWords(limit, shown.problem, shown.numbers);
  const int c = limit.kind == LimitKind::FormCap ? 0 : positionOf(shown, limit.number);
  if (words.size() <= width || c == 0) return cut(words, width);
  std::string name = shown.problem.candidates[size_t(c)].name;
  name.erase(name.find_last_not_of(' ') + 1);
  const size_t at = words.find(name);
  const size_t excess = words.size() - width;
  if (at == std::string::npos || excess >= name.size()) return cut(words, width);
  return words.replace(at, name.size(), shortened(name, name.size() - excess));
}

// The limits from number firstShown on, a page of them; Up and Down turn
// the pages when there are more.
void drawLimits(TextConsole& console, const Catalogue& shown, const MixLimits& limits, int firstShown) {
  for (int i = 0; i < kListRows; ++i) {
    const int n = firstShown + i;
    std::string line;
    if (n <= limits.count()) {
      char number[8];
      std::snprintf(number, sizeof number, "%3d. ", n);
      line = number + listedWords(limits.items[size_t(n - 1)], shown, kLeftWidth - std::string(number).size());
    }
    writeRow(console, kListTop + i, 1, line, kLeftWidth);
  }
  const bool paged = limits.count() > kListRows;
  writeRow(console, kListTop + kListRows, 1,
           paged ? " Su, Gi\x97: le altre pagine (" + std::to_string(limits.count()) + " vincoli)" : "", kLeftWidth);
}

// The first limit of the page that holds limit `n`, or of the last page.
int limitsPageOf(int n, const MixLimits& limits) {
  const int last = std::max(1, limits.count());
  return (std::min(n, last) - 1) / kListRows * kListRows + 1;
}

void drawCatalogue(TextConsole& console, const Catalogue& shown, int firstShown) {
  for (int i = 0; i < kListRows; ++i) {
    const int c = firstShown + i;
    std::string line;
    if (c <= shown.problem.candidateCount) {
      char number[8];
      std::snprintf(number, sizeof number, "%3d ", shown.numbers[size_t(c)]);
      line = number + shown.problem.candidates[size_t(c)].name;
    }
    writeRow(console, kListTop + i, kCatalogueColumn, line, kRightWidth);
  }
  const bool paged = shown.problem.candidateCount > kListRows;
  writeRow(console, kListTop + kListRows, kCatalogueColumn, paged ? "PgUp, PgDn: le altre pagine" : "", kRightWidth);
}

void drawFrame(TextConsole& console) {
  console.setTextWidth(80);
  console.setColour(Colour::Yellow, Colour::Black);
  console.clearScreen();
  console.moveCursor(1, 36);
  console.writeText("VINCOLI:", PrintEnding::Stay);
  writeRow(console, 3, 1, " Vincoli in vigore:", kLeftWidth);
  writeRow(console, 3, kCatalogueColumn, "Concimi del catalogo:", kRightWidth);
  writeRow(console, 19, 1, " Comandi: dose N=MIN:MAX, escludi N[,N...], massimo FORMA=UNITA, scarto P,", 79);
  writeRow(console, 20, 1, "          dose-minima [N=]Q, max-concimi K, togli N, togli tutti", 79);
  writeRow(console, 21, 1, " Forme: NP NM NL (N Pronto, Medio, Lento), PM PL (P Medio, Lento), KC KS", 79);
  writeRow(console, 22, 1, " Invio a vuoto o Esc: menu principale", 79);
}

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The words of a command as typed on a screen, "Dose" or "TOGLI TUTTI"
// too: only A to Z folded, as the program folds keys.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// A reason of the limits' reading, written for the command line in UTF-8,
// in the screen's code page ("?" for what it lacks).
std::string onScreen(const std::string& utf8) {
  std::string shown;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    char32_t character = byte;
    if (byte >= 0xC0 && byte < 0xE0 && i + 1 < utf8.size()) {
      character = char32_t((byte & 0x1F) << 6 | (static_cast<uint8_t>(utf8[++i]) & 0x3F));
    } else if (byte >= 0x80) {
      character = U'?';
    }
    shown += char(unicodeToCp437(character).value_or('?'));
  }
  return shown;
}

bool names(const Catalogue& shown, int number) { return positionOf(shown, number) != 0; }

// Limits stay by catalogue number while the catalogue changes; one on a
// number deleted since bears on nothing until a fertiliser is stored there
// again, and is said when the screen opens.  "" when there is none.
std::string limitsOnNoFertiliser(const Catalogue& shown, const MixLimits& limits) {
  std::string items;
  int count = 0;
  for (size_t i = 0; i < limits.items.size(); ++i) {
    const MixLimit& limit = limits.items[i];
    if (limit.number == 0 || limit.kind == LimitKind::FormCap || names(shown, limit.number)) continue;
    items += (count++ ? ", " : "") + std::to_string(i + 1);
  }
  if (count == 0) return "";
  return count == 1 ? "Il vincolo " + items + " \x8A su un numero senza concime: non conta"
                    : "I vincoli " + items + " sono su numeri senza concime: non contano";
}

// Carries out one command on `limits`; "" when taken, else why not.
std::string carryOut(const std::string& command, const Catalogue& shown, MixLimits& limits) {
  const size_t blank = command.find(' ');
  const std::string word = lowerCase(command.substr(0, blank));
  const std::string rest = blank == std::string::npos ? "" : trimmed(command.substr(blank + 1));
  if (word == "togli") {
    if (lowerCase(rest) == "tutti") {
      limits.items.clear();
      return "";
    }
    const int n = std::atoi(rest.c_str());
    if (n < 1 || n > limits.count() || rest != std::to_string(n)) return "togli vuole il numero di un vincolo o tutti";
    limits = withoutItem(limits, size_t(n - 1));
    return "";
  }
  MixLimits changed = limits;
  const std::string why = readLimitOption(word, rest, changed);
  if (!why.empty()) return onScreen(why);
  for (const MixLimit& limit : changed.items) {
    if (limit.number > 0 && limit.kind != LimitKind::FormCap && !names(shown, limit.number))
      return "il concime " + std::to_string(limit.number) + " non \x8A nel catalogo";
  }
  limits = changed;
  return "";
}

}  // namespace

CandidatePositions cataloguePositions(CatalogueFile& catalogue) {
  CandidatePositions numbers{};
  int c = 0;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    Expected<FertiliserRecord, FileError> read = catalogue.readRecord(n);
    if (read && read->isPresent()) numbers[size_t(++c)] = n;
  }
  return numbers;
}

void runLimitsScreen(TextConsole& console, CatalogueFile& catalogue, MixLimits& limits) {
  const Catalogue shown = readCatalogue(catalogue);
  drawFrame(console);
  int firstShown = 1, firstLimit = 1;
  std::string typed, message = limitsOnNoFertiliser(shown, limits);
  for (;;) {
    firstLimit = limitsPageOf(firstLimit, limits);
    drawLimits(console, shown, limits, firstLimit);
    drawCatalogue(console, shown, firstShown);
    writeRow(console, kMessageRow, 2, message, 79);
    writeRow(console, kCommandRow, 1, kCommandLabel + typed, 79);
    // The console's own cursor stays hidden: the mark shows where typing goes.
    const int column = int(std::string(kCommandLabel).size() + typed.size()) + 1;
    console.moveCursor(kCommandRow, column);
    console.writeUnfittedGlyphs(kCursorMark);
    console.moveCursor(kCommandRow, column);
    const KeyCode key = console.readKey();
    if (key.isExtended()) {
      if (key.scanCode() == ScanCode::PgDn && firstShown + kListRows <= shown.problem.candidateCount)
        firstShown += kListRows;
      if (key.scanCode() == ScanCode::PgUp) firstShown = std::max(1, firstShown - kListRows);
      if (key.scanCode() == ScanCode::Down) firstLimit += kListRows;
      if (key.scanCode() == ScanCode::Up) firstLimit = std::max(1, firstLimit - kListRows);
      continue;
    }
    const uint8_t first = key.first();
    if (first == KeyChar::Esc) return;
    if (first == KeyChar::Backspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (first == KeyChar::Enter) {
      const std::string command = trimmed(typed);
      if (command.empty()) return;
      message = carryOut(command, shown, limits);
      if (message.empty()) typed.clear();
    } else if (first >= 32 && first < 127 && typed.size() < kLongestCommand) {
      typed += char(first);
      message.clear();
    }
  }
}
