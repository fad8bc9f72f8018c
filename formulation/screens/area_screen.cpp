/*
 * Takes the doses of the last computed answer to a typed field area and shows what to buy and what
 * it costs. runAreaScreen reads the area, then the packs file, and hands both with the doses to
 * areaPurchase. areaLines turns the result into one list of text lines, which goes to the screen
 * and, on a yes, to the printer. A packs file that is absent or refused does not stop the screen:
 * the table is still worked out with empty packs, and a note under it gives the reason.
 */
#include "formulation/screens/area_screen.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "catalogue/exchange/cp437_text.h"
#include "console/printer/printer_channel.h"
#include "console/screen/text_console.h"
#include "formulation/farm/farm_report.h"
#include "formulation/farm/packs_csv.h"
#include "ui/field_editor.h"
#include "ui/yes_no.h"

namespace {

constexpr const char* kPacksFileName = "ZOLMIRA-SACCHI.csv";
// A packs file holds a line per catalogue number: a few KB.
constexpr std::streamsize kLargestPacksFile = 1 << 20;
constexpr int kAreaWidth = 8, kAreaDecimals = 2;
constexpr int kTitleRow = 1, kAreaRow = 3, kHeadingRow = 5, kPrintRow = 22, kNoticeRow = 24;
const std::string kRule(79, '=');
constexpr char kEuro = '\xEE';  // ε

// What the packs file gave: the packs, or why they are not used.
struct PacksOnDisk {
  // Stays value-initialised on every early return of readPacksBeside, so a refused file leaves
  // nothing half read.
  FertiliserPacks packs{};
  std::string note;  // shown under the table
};

// All or nothing: a single problem anywhere in the file drops all its packs. A file that cannot be
// opened is reported in the same way as an absent one.
PacksOnDisk readPacksBeside(const std::string& cataloguePath, const SessionAnswer& answer) {
  PacksOnDisk read;
  std::ifstream file(packsPathBeside(cataloguePath), std::ios::binary);
  if (!file) {
    read.note = std::string("Nessun ") + kPacksFileName + ": tutto sfuso, senza scorta";
    return read;
  }
  // Asks for one byte beyond the limit: a file of exactly 1048576 bytes passes, while a count of
  // 1048577 shows it is too large without reading the rest. gcount then trims the buffer to what
  // was really read.
  std::string text;
  text.resize(size_t(kLargestPacksFile) + 1);
  file.read(text.data(), kLargestPacksFile + 1);
  text.resize(size_t(file.gcount()));
  if (text.size() > size_t(kLargestPacksFile)) {
    read.note = std::string(kPacksFileName) + " troppo grande: tutto sfuso";
    return read;
  }
  // The range test must come first, since the number comes from the file and is used as an index
  // into answer.present.
  const PacksReading packs = readPacksCsv(
      text, [&](int number) { return number >= 1 && number <= maxCandidateCount && answer.present[size_t(number)]; });
  if (!packs.problems.empty()) {
    const CsvProblem& first = packs.problems.front();
    read.note = std::string(kPacksFileName) + " riga " + std::to_string(first.line) + ": " + utf8ToCp437(first.why) +
                ": tutto sfuso";
    // Cut after the conversion to code page 437, where a character is one byte, so 79 bytes are 79
    // columns.
    read.note.resize(std::min<size_t>(read.note.size(), 79));
    return read;
  }
  read.packs = packs.packs;
  read.note = std::string("Sacchi e scorta da ") + kPacksFileName;
  return read;
}

// Pads only: text already as wide as `width` comes back whole and pushes the following columns
// right.
std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The table's lines, the same on the screen and on paper.
std::vector<std::string> areaLines(double hectares, const std::vector<AreaLine>& lines) {
  std::vector<std::string> text;
  // Must stay the first line: the screen loop starts at index 1 to skip it, and only the paper
  // copy shows it.
  text.push_back("Superficie " + groupedNumber(hectares, 0, 2) + " Ha");
  text.push_back(std::string("n.p.  Nome Concime          Ql. x Ha.        kg  Sacco kg  Sacchi") +
                 rightAligned(std::string("Costo ") + kEuro + ".", 13));
  text.push_back(kRule);
  double total = 0.0;
  for (const AreaLine& line : lines) {
    // A bag weight of 0 marks a loose product. Its two fixed texts are 10 and 8 characters long,
    // the widths of the numbers they replace.
    const bool bagged = line.bagKg > 0;
    // The columns meet the heading when the name fills 20 characters: 3 + 3 + 20 + 11 = 37, where
    // "Ql. x Ha." ends, and the cost ends at 78.
    text.push_back(rightAligned(std::to_string(line.dose.number), 3) + "   " + line.dose.name +
                   groupedNumber(line.dose.quintalsPerHectare, 11, 2) + groupedNumber(line.kg, 10, 2) +
                   (bagged ? groupedNumber(line.bagKg, 10, 0) : "     sfuso") +
                   (bagged ? groupedNumber(static_cast<double>(line.bags), 8, 0) : "       -") +
                   groupedNumber(line.cost, 13, 2));
    total += line.cost;
  }
  text.push_back(kRule);
  // 26 characters of label and a width of 52 make 78, so the total ends under the cost column.
  text.push_back(" Costo degli acquisti " + std::string(1, kEuro) + ". :" + groupedNumber(total, 52, 2));
  return text;
}

void writeRow(TextConsole& console, int row, const std::string& text) {
  console.moveCursor(row, 1);
  console.writeText(text, PrintEnding::Stay);
}

// The paper copy, its outcome awaited as the listing awaits it.
void printLines(TextConsole& console, PrinterChannel& printer, const std::vector<std::string>& lines) {
  for (int i = 0; i < 3; ++i) printer.writeText("", PrintEnding::NewLine);
  printer.writeText(std::string(29, ' ') + "SUPERFICIE E SACCHI", PrintEnding::NewLine);
  printer.writeText("", PrintEnding::NewLine);
  for (const std::string& line : lines) printer.writeText(line, PrintEnding::NewLine);
  printer.writeText("\x0c", PrintEnding::NewLine);
  console.flush();
  constexpr auto kSlice = std::chrono::milliseconds(50);
  constexpr int kSlicesUnremarked = 6;
  const std::string waiting = "Attendere: stampante ...";
  int slices = 0;
  while (!printer.awaitOutcome(kSlice)) {
    // The notice appears after six slices of 50 ms, about 300 ms, so a quick printer shows none.
    // The equality draws it once, however long the wait lasts.
    if (++slices == kSlicesUnremarked) {
      writeRow(console, kNoticeRow, waiting);
      console.flush();
    }
  }
  writeRow(console, kNoticeRow, std::string(waiting.size(), ' '));
  const PrinterFailure failure = printer.lastFailure();
  if (!failure.failed()) return;
  std::string note = printerTroubleText(failure.trouble);
  if (failure.uncertain) note += ", esito incerto";
  // Keys typed during the wait would otherwise dismiss the failure note before it is read.
  console.discardTypedKeys();
  console.setColour(Colour::LightRed, Colour::Black);
  writeRow(console, kNoticeRow, note + " - premere un tasto");
  console.setColour(Colour::Green, Colour::Black);
  console.waitAnyKey();
}

}  // namespace

std::string packsPathBeside(const std::string& cataloguePath) {
  const size_t slash = cataloguePath.rfind('/');
  // "dir/CAT" gives "dir/ZOLMIRA-SACCHI.csv"; a path without a slash gives the bare file name,
  // looked up in the current directory.
  return (slash == std::string::npos ? std::string() : cataloguePath.substr(0, slash + 1)) + kPacksFileName;
}

void runAreaScreen(TextConsole& console, PrinterChannel& printer, const std::string& cataloguePath,
                   const SessionAnswer& answer) {
  console.setColour(Colour::Green, Colour::Black);
  console.clearScreen();
  console.moveCursor(kTitleRow, 31);
  console.writeText("SUPERFICIE E SACCHI", PrintEnding::Stay);
  if (!answer.computed) {
    writeRow(console, 12, "    Nessuna formula calcolata finora: prima l'Ottimizzazione - premere un tasto");
    console.waitAnyKey();
    return;
  }
  writeRow(console, kAreaRow, " Superficie del campo (Ha): ");
  FieldEditor editor;
  editor.edit(console, kAreaWidth, FieldKind::Number, kAreaDecimals);
  if (editor.leftWithEsc() || editor.ending == FieldEnding::Emptied) return;
  const double hectares = editor.value;
  // Written as a negation so that a NaN is refused along with zero and negative areas.
  if (!(hectares > 0)) {
    console.beep();
    return;
  }
  const PacksOnDisk packs = readPacksBeside(cataloguePath, answer);
  const std::vector<std::string> lines = areaLines(hectares, areaPurchase(answer.doses, hectares, packs.packs));
  int row = kHeadingRow;
  for (size_t i = 1; i < lines.size(); ++i, ++row) {  // the area stands in its field already
    console.moveCursor(row, 1);
    console.writeGlyphs(lines[i], PrintEnding::Stay);
  }
  // The loop leaves `row` just below the table, so one blank row parts it from the note: three
  // fertilisers fill rows 5 to 11 and the note stands on 13.
  writeRow(console, row + 1, packs.note);
  console.moveCursor(kPrintRow, 34);
  console.writeText("Stampare ? ", PrintEnding::Stay);
  if (askYesNo(console) == 'S') printLines(console, printer, lines);
}
