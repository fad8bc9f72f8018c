/*
 * Ends a fuzz run at the first broken property, naming it on stderr and, for a screen, printing
 * its rows first. Fuzz bytes become either the contents of a catalogue or the answers of a
 * printer. The printer's calls share one position in the script, so the order of the calls decides
 * which byte answers which.
 */
#include "fuzz/support/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "catalogue/fertiliser_record.h"

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

void requireOnScreen(bool condition, const char* what, const ScreenGrid& grid) {
  if (condition) return;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string text;
    // A control code printed raw could break the row on stderr.
    for (const ScreenCell& cell : grid[row])
      text.push_back(cell.character < 32 ? '.' : static_cast<char>(cell.character));
    std::fprintf(stderr, "%2d|%s|\n", row + 1, text.c_str());
  }
  require(false, what);
}

void ScratchFile::write(std::string_view bytes) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "the scratch file can be written");
}

std::string ScratchFile::read() const {
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t wellFormedCatalogueFrom(std::string_view bytes, std::string& file) {
  file.clear();
  if (bytes.empty()) return 0;
  const int count = static_cast<uint8_t>(bytes[0]) % (catalogueCapacity + 1);
  size_t used = 1;
  // The count is only an upper limit, as a record needs 45 bytes. Given 100 bytes and a higher
  // count, records start at 1 and 46, the next would end at 136, and 91 is returned.
  for (int n = 1; n <= count && used + 45 <= bytes.size(); ++n, used += 45) {
    const auto status = static_cast<uint8_t>(bytes[used]);
    // The 44 field bytes are still skipped, since continue runs the loop's step.
    if (status % 3 == 2) {
      file.append(recordLength, '\0');
      continue;
    }
    file += status % 3 == 0 ? 'P' : 'V';
    file.append(bytes.substr(used + 1, 44));
    file += "\n\r";
  }
  return used;
}

PrinterFailure ScriptedPrinterSink::nextAnswer() {
  // A script that has run out answers with success from then on.
  if (used >= script.size()) return {};
  const auto byte = static_cast<uint8_t>(script[used++]);
  if (byte % 4 != 0) return {};
  const PrinterTrouble troubles[] = {PrinterTrouble::NoServer,
                                     PrinterTrouble::NoDefaultPrinter,
                                     PrinterTrouble::StoppedOrRejecting,
                                     PrinterTrouble::OutOfPaper,
                                     PrinterTrouble::OffLine,
                                     PrinterTrouble::Fault,
                                     PrinterTrouble::NotAnswering,
                                     PrinterTrouble::Other};
  // Byte 12 gives 12 / 4 = 3, OutOfPaper, with the flag true as 12 % 8 is 4.
  return {troubles[(byte / 4) % std::size(troubles)], byte % 8 == 4};
}

PrinterFailure ScriptedPrinterSink::send(std::string_view bytes) {
  const PrinterFailure answer = nextAnswer();
  // A failed send leaves nothing of its bytes in sent.
  if (!answer.failed()) sent += bytes;
  return answer;
}
