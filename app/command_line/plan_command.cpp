#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/plan_commands.h"
#include "catalogue/exchange/cp437_text.h"
#include "console/printer/printer_channel.h"
#include "formulation/failure_reason.h"
#include "formulation/farm/farm_report.h"
#include "formulation/farm/fields_csv.h"
#include "formulation/farm/packs_csv.h"
#include "formulation/limits/limits_file.h"

namespace {

PrinterOpener planPrinter = nullptr;

// A fields file of a thousand fields with ten columns of the user's own is
// some 200 KB; a packs file of a hundred lines is some 3 KB.
constexpr size_t kLargestPlanFile = 1 << 20;
const std::string kTooLarge = ": non è un file di campi o di sacchi";

// A plan file's bytes as UTF-8 text, or a problem on the line of its first
// byte that is none.
bool decodedFile(const std::string& path, TextEncoding encoding, std::string& text) {
  const Expected<DecodedText, UndecodedText> decoded = decodeText(text, encoding);
  if (!decoded) {
    listCsvProblems(path, {{decoded.error().line, "", "", decoded.error().why}}, "nulla è stato calcolato");
    return false;
  }
  text = decoded->utf8;
  return true;
}

// A limits file a field names is found beside the fields file, unless its
// name is absolute.
std::string besideFieldsFile(const std::string& fieldsFile, const std::string& name) {
  const std::filesystem::path named(name);
  if (named.is_absolute() || fieldsFile == "-") return name;
  return (std::filesystem::path(fieldsFile).parent_path() / named).string();
}

// Each field's limits file read ahead of the limits of its own cells, every
// limit checked against the catalogue; problems on the field's line.
void readFieldLimits(const PlanRequest& request, const FarmQuestion& question, FieldsReading& fields) {
  for (FarmField& field : fields.fields) {
    const auto problem = [&](const std::string& column, const std::string& value, const std::string& why) {
      fields.problems.push_back({field.line, column, value, why});
    };
    if (!field.limitsFile.empty()) {
      const std::string path = besideFieldsFile(request.fieldsFile, field.limitsFile);
      std::string text;
      if (!readWholeFile(path, text, mostLimitsFileBytes, "")) {
        problem("vincoli", field.limitsFile, "file dei vincoli non letto");
        continue;
      }
      const Expected<DecodedText, UndecodedText> decoded = decodeText(text, request.encoding);
      MixLimits fromFile;
      const std::string why = decoded ? readLimitsFile(decoded->utf8, fromFile)
                                      : "riga " + std::to_string(decoded.error().line) + ": " + decoded.error().why;
      if (!why.empty()) {
        problem("vincoli", field.limitsFile, field.limitsFile + ", " + why);
        continue;
      }
      fromFile.items.insert(fromFile.items.end(), field.limits.items.begin(), field.limits.items.end());
      field.limits = std::move(fromFile);
      if (std::string clash = whyInconsistent(field.limits); !clash.empty())
        problem("vincoli", field.limitsFile, clash);
    }
    for (const MixLimit& limit : field.limits.items) {
      bool known = limit.number == 0;
      for (int c = 1; c <= question.candidates.candidateCount; ++c)
        known = known || question.numbers[size_t(c)] == limit.number;
      if (!known) problem("", std::to_string(limit.number), "vincolo su un concime che non è nel catalogo");
    }
  }
}

// The question from the files; false after listing what is wrong in them.
bool readQuestion(const PlanRequest& request, FarmQuestion& question) {
  CatalogueImage catalogue;
  if (!readCatalogue(request.cataloguePath, catalogue)) return false;
  CatalogueCandidates found = candidatesOf(catalogue);
  question.candidates = found.problem;
  for (int c = 1; c <= question.candidates.candidateCount; ++c)
    question.numbers[size_t(c)] = question.candidates.candidates[size_t(c)].catalogueNumber;

  std::string fieldsText, packsText;
  if (!readWholeFile(request.fieldsFile, fieldsText, kLargestPlanFile, kTooLarge)) return false;
  if (!request.packsFile.empty() && !readWholeFile(request.packsFile, packsText, kLargestPlanFile, kTooLarge))
    return false;
  if (!decodedFile(request.fieldsFile, request.encoding, fieldsText)) return false;
  if (!request.packsFile.empty() && !decodedFile(request.packsFile, request.encoding, packsText)) return false;
  FieldsReading fields = readFieldsCsv(fieldsText);
  if (fields.problems.empty()) readFieldLimits(request, question, fields);
  std::vector<CsvProblem> packProblems;
  if (!request.packsFile.empty()) {
    const auto inCatalogue = [&](int number) {
      for (int c = 1; c <= question.candidates.candidateCount; ++c)
        if (question.numbers[size_t(c)] == number) return true;
      return false;
    };
    PacksReading packs = readPacksCsv(packsText, inCatalogue);
    question.packs = packs.packs;
    packProblems = std::move(packs.problems);
  }
  if (!fields.problems.empty()) listCsvProblems(request.fieldsFile, fields.problems, "nulla è stato calcolato");
  if (!packProblems.empty()) listCsvProblems(request.packsFile, packProblems, "nulla è stato calcolato");
  if (!fields.problems.empty() || !packProblems.empty()) return false;
  question.fields = std::move(fields.fields);
  question.keptNames = std::move(fields.keptNames);
  return true;
}

// Why there is no plan, on stderr, as calcola says it for one hectare.
void complainNoPlan(const FarmQuestion& question, const FarmPlan& plan) {
  if (plan.outcome == FarmOutcome::FieldWithoutAnswer) {
    const FarmField& field = question.fields[size_t(plan.fieldWithoutAnswer)];
    const std::string where = "campo \"" + field.name + "\" (riga " + std::to_string(field.line) + "): ";
    complain(where + cp437ToUtf8(solveFailureMessage(plan.fieldOutcome)));
    if (!field.limits.empty()) {
      // An answer not vouched for is no proof that the limits leave none.
      if (plan.fieldOutcome == SolveOutcome::Infeasible) complain(where + "nessuna risposta entro i vincoli del campo");
      return;
    }
    FormulationProblem problem = question.candidates;
    problem.target = field.target;
    const std::string reason = solveFailureReason(problem, solveLeastCost(problem));
    if (!reason.empty()) complain(where + cp437ToUtf8(reason));
  } else if (plan.outcome == FarmOutcome::FailedCheck) {
    complain("Piano non attendibile: " + plan.why);
  } else {
    complain("Nessun piano: gli acquisti non hanno un minimo (un costo negativo?) o il calcolo non si è concluso");
  }
}

std::string reportText(const FarmQuestion& question, const FarmPlan& plan) {
  std::string text;
  for (const std::string& line : farmReportLines(question, plan)) text += cp437ToUtf8(line) + "\n";
  return text;
}

// The report on the default printer, the outcome awaited as the listing
// awaits it: a wait of a moment unremarked, then said on stderr.
int printReport(const FarmQuestion& question, const FarmPlan& plan) {
  if (planPrinter == nullptr) {
    complain("nessuna stampante in questo programma");
    return ExitStatus::FileError;
  }
  const std::unique_ptr<PrinterSink> sink = planPrinter();
  PrinterChannel printer(*sink);
  for (int i = 0; i < 3; ++i) printer.writeText("", PrintEnding::NewLine);
  for (const std::string& line : farmReportLines(question, plan)) printer.writeText(line, PrintEnding::NewLine);
  printer.writeText("\x0c", PrintEnding::NewLine);  // ends the page and the job
  constexpr auto kSlice = std::chrono::milliseconds(50);
  constexpr int kSlicesUnremarked = 6;
  for (int slices = 0; !printer.awaitOutcome(kSlice);)
    if (++slices == kSlicesUnremarked) std::fputs("zolmira: Attendere: stampante ...\n", stderr);
  const PrinterFailure failure = printer.lastFailure();
  printer.close();
  if (!failure.failed()) return ExitStatus::Done;
  complain(std::string("stampa non riuscita: ") + cp437ToUtf8(printerTroubleText(failure.trouble)) +
           (failure.uncertain ? ", esito incerto" : ""));
  return ExitStatus::FileError;
}

}  // namespace

void setPlanPrinter(PrinterOpener opener) { planPrinter = opener; }

int planFarmCommand(const PlanRequest& request) {
  FarmQuestion question;
  if (!readQuestion(request, question)) return ExitStatus::FileError;
  const FarmPlan plan = planFarm(question);
  if (plan.outcome != FarmOutcome::Planned) {
    complainNoPlan(question, plan);
    return ExitStatus::NoAnswer;
  }
  if (request.toPrinter) return printReport(question, plan);
  std::string text;
  switch (request.format) {
    case OutputFormat::Csv: text = farmPlanCsv(question, plan); break;
    case OutputFormat::Json: text = farmPlanJson(question, plan); break;
    default: text = reportText(question, plan);
  }
  return writeWholeFile("", text) ? ExitStatus::Done : ExitStatus::FileError;
}
