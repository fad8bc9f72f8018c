/*
 * Looks through a record's contents and then its cost, and words a complaint about the first text
 * that is neither blank nor readable by readDecimal.
 */
#include "catalogue/exchange/stored_numbers.h"

#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/field_answers.h"

namespace {

bool isBlankOrNumber(const std::string& text) {
  // The false refuses a decimal comma, so a stored "12,5" is reported.
  return trimmedCell(text).empty() || readDecimal(trimmedCell(text), false).has_value();
}

std::string why(const char* field, const std::string& text) {
  // The stored text is converted from code page 437 because the message is UTF-8.
  return std::string(field) + " non numerico: \"" + cp437ToUtf8(trimmedCell(text)) + "\"";
}

}  // namespace

std::string nonNumberField(const FertiliserRecord& record) {
  // The catalogue's columns name the contents after numero and nome, the cost last.
  for (NutrientForm form : nutrientForms)
    if (!isBlankOrNumber(record.contentText(form)))
      return why(kCatalogueColumns[2 + static_cast<int>(form)], record.contentText(form));
  if (!isBlankOrNumber(record.costText())) return why("costo", record.costText());
  return "";
}
