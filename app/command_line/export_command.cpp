#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "app/command_line/catalogue_commands.h"
#include "app/command_line/command_file_system.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "catalogue/exchange/catalogue_csv.h"

namespace {

// Whether the export file is the catalogue file itself, under this name or
// another (a link): writing the CSV there would put text in place of every
// record.
bool isTheCatalogue(const std::string& file, const std::string& cataloguePath) {
  struct stat exported {
  }, catalogue{};
  CommandFileSystem& files = commandFileSystem();
  return files.status(file, exported) && files.status(cataloguePath, catalogue) &&
         exported.st_dev == catalogue.st_dev && exported.st_ino == catalogue.st_ino;
}

// The CSV in the encoding asked for; false after saying which character
// that encoding cannot write.
bool encodedForExport(std::string& csv, ExportChoices choices) {
  if (choices.cp1252) {
    const Expected<std::string, std::string> converted = toCp1252(csv);
    if (!converted) {
      const std::string& unwritable = converted.error();
      const size_t at = csv.find(unwritable);
      const long line = 1 + std::count(csv.begin(), csv.begin() + static_cast<long>(at), '\n');
      complain("riga " + std::to_string(line) + ": il carattere \"" + unwritable +
               "\" non ha un codice in Windows-1252; esportare in UTF-8 (senza --codifica cp1252)");
      return false;
    }
    csv = *converted;
  } else if (choices.byteOrderMark) {
    csv.insert(0, "\xEF\xBB\xBF");
  }
  return true;
}

}  // namespace

int exportCatalogue(const std::string& cataloguePath, const std::string& file, ExportChoices choices) {
  const bool toStandardOutput = file.empty() || file == "-";
  if (!toStandardOutput && isTheCatalogue(file, cataloguePath)) {
    complain(file + ": è il catalogo stesso, che l'esportazione cancellerebbe; esportare in un altro file");
    return ExitStatus::FileError;
  }
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  std::string text = catalogueToCsv(catalogue);
  if (!encodedForExport(text, choices)) return ExitStatus::FileError;
  const bool written = toStandardOutput ? writeWholeFile("", text) : replaceWholeFile(file, text);
  return written ? ExitStatus::Done : ExitStatus::FileError;
}
