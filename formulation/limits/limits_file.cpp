/*
 * Writes a set of limits as semicolon-separated text and reads such text back. Writing splits each
 * limit into an option name and the parts on either side of its "="; reading joins those parts
 * again and hands them to readLimitOption, so the file follows the option grammar. Reading checks
 * size, CSV form and header before the limit lines, and stops at the first error.
 */
#include "formulation/limits/limits_file.h"

#include <array>
#include <cstdio>

#include "catalogue/exchange/csv_reading.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/limits/form_codes.h"
#include "formulation/limits/limit_reading.h"

namespace {

constexpr const char* kHeader[] = {"tipo", "numero o forma", "valore"};
constexpr size_t kMostLines = 2000;

std::string atLine(int line, const std::string& why) { return "riga " + std::to_string(line) + ": " + why; }

// The option's value as the command line would take it.
std::string optionValue(std::string_view type, std::string_view subject, std::string_view value) {
  // An exclusion is its number alone, so "escludi;11;" gives "11"; "dose;5;:2" gives "5=:2" and
  // "scarto;;10" gives "10".
  if (type == "escludi") return std::string(subject);
  if (subject.empty()) return std::string(value);
  return std::string(subject) + "=" + std::string(value);
}

// Every digit a double needs to read back as itself.
std::string exactNumber(double value) {
  // 17 significant digits bring any finite double back; the longest such text is 24 characters, so
  // 40 leave room.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string limitsFileText(const MixLimits& limits) {
  std::string text = std::string(kHeader[0]) + ";" + kHeader[1] + ";" + kHeader[2] + "\n";
  for (const MixLimit& limit : limits.items) {
    // Number 0 names no fertiliser and becomes an empty cell, which optionValue reads back as a
    // value without "=".
    const std::string number = limit.number > 0 ? std::to_string(limit.number) : "";
    const std::string value = exactNumber(limit.value);
    // Each line: the option, what it takes before its "=", what it takes after.
    std::array<std::string, 3> cells;
    switch (limit.kind) {
      case LimitKind::DoseMinimum: cells = {"dose", number, value + ":"}; break;
      case LimitKind::DoseMaximum: cells = {"dose", number, ":" + value}; break;
      case LimitKind::Exclusion: cells = {"escludi", number, ""}; break;
      case LimitKind::FormCap: cells = {"massimo", nutrientFormNames[limit.form].code, value}; break;
      case LimitKind::Overrun: cells = {"scarto", "", value}; break;
      case LimitKind::MinimumWhenUsed: cells = {"dose-minima", number, value}; break;
      case LimitKind::MaxFertilisers: cells = {"max-concimi", "", value}; break;
    }
    text.append(cells[0]).append(";").append(cells[1]).append(";").append(cells[2]).append("\n");
  }
  return text;
}

std::string readLimitsFile(std::string_view text, MixLimits& into) {
  if (text.size() > mostLimitsFileBytes) return "il file supera 1 MB";
  // One record more than the limit lines allowed, for the header.
  const CsvTable table = readCsv(withoutByteOrderMark(text), kMostLines + 1);
  if (!table.error.empty()) return atLine(table.errorLine, table.error);
  if (table.tooManyRecordsFrom > 0) return atLine(table.tooManyRecordsFrom, "più di 2000 righe di vincoli");
  if (table.records.empty()) return "manca l'intestazione tipo;numero o forma;valore";
  const CsvRecord& header = table.records.front();
  bool headerRight = header.cells.size() >= 3;
  // Both sides go through columnKey, so they are compared in the same form. Cells after the third
  // are accepted only when unnamed, and each later line must then have as many cells as the
  // header.
  for (size_t i = 0; headerRight && i < header.cells.size(); ++i)
    headerRight = i < 3 ? columnKey(header.cells[i]) == columnKey(kHeader[i]) : isUnnamedColumn(header.cells[i]);
  if (!headerRight) return atLine(header.line, "l'intestazione è tipo;numero o forma;valore");

  // Lines are taken into a copy that replaces `into` only after the last one, so an error halfway
  // leaves none of the earlier lines behind.
  MixLimits read = into;
  for (size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& record = table.records[r];
    if (record.cells.size() != header.cells.size()) return atLine(record.line, "vuole 3 colonne");
    const size_t stray = valueInUnnamedColumn(header, record);
    if (stray != std::string::npos) return atLine(record.line, unnamedColumnWhy(stray));
    const std::string type = columnKey(record.cells[0]);
    const std::string why =
        readLimitOption(type, optionValue(type, trimmedCell(record.cells[1]), trimmedCell(record.cells[2])), read);
    if (!why.empty()) return atLine(record.line, std::string(trimmedCell(record.cells[0])) + ": " + why);
  }
  into = read;
  return "";
}
