#include <sys/stat.h>

#include "app/command_line/catalogue_commands.h"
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
  return ::stat(file.c_str(), &exported) == 0 && ::stat(cataloguePath.c_str(), &catalogue) == 0 &&
         exported.st_dev == catalogue.st_dev && exported.st_ino == catalogue.st_ino;
}

}  // namespace

int exportCatalogue(const std::string& cataloguePath, const std::string& file) {
  const bool toStandardOutput = file.empty() || file == "-";
  if (!toStandardOutput && isTheCatalogue(file, cataloguePath)) {
    complain(file + ": è il catalogo stesso, che l'esportazione cancellerebbe; esportare in un altro file");
    return ExitStatus::FileError;
  }
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  const std::string text = catalogueToCsv(catalogue);
  const bool written = toStandardOutput ? writeWholeFile("", text) : replaceWholeFile(file, text);
  return written ? ExitStatus::Done : ExitStatus::FileError;
}
