/*
 * Reads and changes one fixed-width record in place. The text views and setters go through field
 * and setField, which address the shared byte array by offset and width. Numeric views decode the
 * stored text on each call, so no cached number can go stale. Status and line end are set
 * separately, since the named text setters leave both alone.
 */
#include "catalogue/fertiliser_record.h"

#include <cmath>
#include <limits>

#include "console/numbers/field_rules.h"
#include "console/numbers/number_reading.h"
#include "console/numbers/single_precision.h"
#include "console/run_time_error.h"

std::string FertiliserRecord::field(int offset, int width) const {
  return std::string(bytes.data() + offset, static_cast<size_t>(width));
}

// Writes exactly width bytes, so "5" in a content field becomes "5 "; offset + width must stay
// within the record, as the index is unchecked.
void FertiliserRecord::setField(int offset, int width, std::string_view text) {
  for (int i = 0; i < width; ++i)
    bytes[static_cast<size_t>(offset) + static_cast<size_t>(i)] =
        i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : ' ';
}

RecordStatus FertiliserRecord::recordStatus() const {
  if (bytes[0] == 'P') return RecordStatus::present;
  if (bytes[0] == 'V') return RecordStatus::vacant;
  // Any other byte lands here, including the zero of a freshly constructed record.
  return RecordStatus::absent;
}

std::string FertiliserRecord::name() const { return field(RecordField::nameOffset, RecordField::nameWidth); }

std::string FertiliserRecord::contentText(NutrientForm form) const {
  return field(contentOffsetOf(form), RecordField::contentWidth);
}

std::string FertiliserRecord::costText() const { return field(RecordField::costOffset, RecordField::costWidth); }

// A content is read as the field that asked for it reads its text.
int16_t FertiliserRecord::contentValue(NutrientForm form) const { return wholeUnits(contentText(form)); }

float FertiliserRecord::costValue() const {
  std::optional<double> reading = textToNumber(costText());
  if (!reading) return 0.0f;
  // Tested before narrowing, because a double beyond float's range has no defined conversion.
  if (std::fabs(*reading) > static_cast<double>(std::numeric_limits<float>::max())) {
    raiseRunTimeError(RunTimeError::Overflow);
    return 0.0f;
  }
  return storeSingle(*reading);
}

std::string FertiliserRecord::rowText() const { return field(RecordField::rowTextOffset, RecordField::rowTextWidth); }

void FertiliserRecord::clearAsVacant() {
  bytes[0] = 'V';
  // The empty text pads offsets 1 to 44, stopping just before the line end at 45.
  setField(RecordField::rowTextOffset, RecordField::rowTextWidth, "");
}

void FertiliserRecord::setName(std::string_view text) {
  setField(RecordField::nameOffset, RecordField::nameWidth, text);
}

void FertiliserRecord::setContentText(NutrientForm form, std::string_view text) {
  setField(contentOffsetOf(form), RecordField::contentWidth, text);
}

void FertiliserRecord::setCostText(std::string_view text) {
  setField(RecordField::costOffset, RecordField::costWidth, text);
}

void FertiliserRecord::setLineEnd() {
  bytes[RecordField::lineEndOffset] = 10;
  bytes[RecordField::lineEndOffset + 1] = 13;
}
