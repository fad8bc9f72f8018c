// One catalogue record: 47 bytes of code page 437 text, kept exactly as
// stored, with the views the screens need.
//
// Layout: status (1), name (20), seven contents (2 each, NutrientForm order),
// cost (10), line end 10 then 13.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/nutrient_form.h"

constexpr int catalogueCapacity = 100;
constexpr int recordLength = 47;

enum class RecordStatus { present, vacant, absent };

// Field places inside the record.
namespace RecordField {
constexpr int statusOffset = 0;
constexpr int nameOffset = 1, nameWidth = 20;
constexpr int contentOffset = 21, contentWidth = 2;  // form k at 21 + 2k
constexpr int costOffset = 35, costWidth = 10;
constexpr int lineEndOffset = 45;
constexpr int rowTextOffset = 1, rowTextWidth = 44;
}  // namespace RecordField

struct FertiliserRecord {
  std::array<char, recordLength> bytes{};  // all zero: a record beyond the end of the file

  RecordStatus recordStatus() const;
  bool isPresent() const { return bytes[0] == 'P'; }
  std::string name() const;                          // 20 characters as stored
  std::string contentText(NutrientForm form) const;  // 2 characters as stored
  std::string costText() const;                      // 10 characters as stored
  int16_t contentValue(NutrientForm form) const;     // decoded, rounded half to even
  float costValue() const;                           // decoded, single precision
  std::string rowText() const;                       // offsets 1-44
  void clearAsVacant();                              // "V" and spaces; the line end stays

  // Building a record to write.  Texts are placed left-justified: copied from
  // the left, filled with spaces, cut on the right when longer than the field.
  void setStatus(char status) { bytes[0] = status; }
  void setName(std::string_view text);
  void setContentText(NutrientForm form, std::string_view text);
  void setCostText(std::string_view text);
  void setLineEnd();  // 10, 13

  // Any text field by its place (RecordField), as read and as written.
  std::string field(int offset, int width) const;
  void setField(int offset, int width, std::string_view text);
};

// The offset of a content field.
constexpr int contentOffsetOf(NutrientForm form) {
  return RecordField::contentOffset + RecordField::contentWidth * static_cast<int>(form);
}
