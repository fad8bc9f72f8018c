// piano: the farm's purchase for the fields of a CSV file, with the packs
// and the store of another, as a report, CSV or JSON, or on paper.
#pragma once

#include <memory>
#include <string>

#include "app/command_line/answer_formats.h"
#include "catalogue/exchange/text_encoding.h"
#include "console/printer/printer_sink.h"
#include "formulation/farm/farm_plan.h"

struct PlanRequest {
  std::string cataloguePath;
  std::string fieldsFile;
  std::string packsFile;  // "" for none: every fertiliser loose, no stock
  OutputFormat format = OutputFormat::Text;
  bool toPrinter = false;
  TextEncoding encoding = TextEncoding::Guess;  // of the fields, packs and limits files
};

int planFarmCommand(const PlanRequest& request);

// Where piano --stampa prints: the start-up hands over the program's own
// printer back end, so that the command line includes none.
using PrinterOpener = std::unique_ptr<PrinterSink> (*)();
void setPlanPrinter(PrinterOpener opener);

// The plan as CSV: one line per field and fertiliser spread on it.
std::string farmPlanCsv(const FarmQuestion& question, const FarmPlan& plan);

// The plan as JSON: versione, campi (with their doses), acquisti, the costs.
std::string farmPlanJson(const FarmQuestion& question, const FarmPlan& plan);
