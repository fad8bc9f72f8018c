#include "app/command_line/catalogue_commands.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "catalogue/exchange/catalogue_csv.h"

int exportCatalogue(const std::string& cataloguePath, const std::string& file) {
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  return writeWholeFile(file, catalogueToCsv(catalogue)) ? ExitStatus::Done : ExitStatus::FileError;
}
