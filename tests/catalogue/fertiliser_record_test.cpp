/*
 * Pins down the byte layout of a catalogue record and how its fields are read and written. A
 * record is 47 bytes: a status byte, a 20-character name, seven contents of two characters, a cost
 * of ten and a two-byte line end. The tests build records from text or through the setters, then
 * compare either the views and decoded numbers or the raw bytes. Texts and numbers are both read
 * from the same bytes, so a change made by a setter shows at once in the decoded value.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/fertiliser_record.h"
#include "tests/catalogue/catalogue_fixture.h"

namespace {

// The contents stand side by side without separators, which is why "0-3" at the end is the sixth
// content, " 0", followed by the seventh, "-3".
const std::string kUrea = recordBytes('P', "Urea 46             ", "46 0 0 0 0 0-3", "    850.00");

TEST(FertiliserRecordTest, ViewsReadTheFieldsAtTheirOffsets) {
  FertiliserRecord record = recordFrom(kUrea);
  EXPECT_EQ(record.recordStatus(), RecordStatus::present);
  EXPECT_TRUE(record.isPresent());
  EXPECT_EQ(record.name(), "Urea 46             ");
  EXPECT_EQ(record.contentText(NutrientForm::nQuick), "46");
  EXPECT_EQ(record.contentText(NutrientForm::nMedium), " 0");
  EXPECT_EQ(record.contentText(NutrientForm::kSulphate), "-3");
  EXPECT_EQ(record.contentValue(NutrientForm::nQuick), 46);
  EXPECT_EQ(record.contentValue(NutrientForm::kSulphate), -3);
  EXPECT_EQ(record.costText(), "    850.00");
  EXPECT_FLOAT_EQ(record.costValue(), 850.0f);
  // The row text is the 44 characters between the status byte and the line end: 20 for the name,
  // 14 for the contents and 10 for the cost.
  EXPECT_EQ(record.rowText(), kUrea.substr(1, 44));
}

TEST(FertiliserRecordTest, StatusByteDecidesPresence) {
  struct Case {
    char status;
    RecordStatus expected;
  };
  // The status is case-sensitive: 'p' and 'v' count as absent just as a blank or a zero byte does,
  // although the other fields still hold Urea.
  for (Case c : {Case{'P', RecordStatus::present}, Case{'V', RecordStatus::vacant}, Case{'p', RecordStatus::absent},
                 Case{' ', RecordStatus::absent}, Case{'\0', RecordStatus::absent}, Case{'v', RecordStatus::absent}}) {
    FertiliserRecord record = recordFrom(kUrea);
    record.bytes[0] = c.status;
    EXPECT_EQ(record.recordStatus(), c.expected) << int(c.status);
    EXPECT_EQ(record.isPresent(), c.expected == RecordStatus::present) << int(c.status);
  }
  EXPECT_EQ(FertiliserRecord{}.recordStatus(), RecordStatus::absent);
}

TEST(FertiliserRecordTest, NumbersDecodeAsTextReadings) {
  struct Case {
    std::string content;
    int16_t contentValue;
    std::string cost;
    float costValue;
  };
  // Each text is exactly as wide as its field, two characters or ten, so the setters neither pad
  // nor cut and the decoding alone is tested.
  const Case cases[] = {
      {" 0", 0, "      0.00", 0.0f},
      {"  ", 0, "          ", 0.0f},
      {" 5", 5, "     12.50", 12.5f},
      {"99", 99, "9999999.99", 9999999.99f},
      {"-9", -9, "   -123.45", -123.45f},
      {"xy", 0, "abc       ", 0.0f},                           // garbage from another writer reads as 0
      {std::string(2, '\0'), 0, std::string(10, '\0'), 0.0f},  // the short end of a file
      {"4x", 4, " 12.5 kg  ", 12.5f},                          // the reading stops at the first non-digit
  };
  for (const Case& c : cases) {
    FertiliserRecord record = recordFrom(kUrea);
    record.setContentText(NutrientForm::pSlow, c.content);
    record.setCostText(c.cost);
    EXPECT_EQ(record.contentValue(NutrientForm::pSlow), c.contentValue) << c.content;
    // A float cannot hold 9999999.99: near that size its steps are 1, so the value becomes
    // 10000000. The exact cents survive only in the cost text.
    EXPECT_FLOAT_EQ(record.costValue(), c.costValue) << c.cost;
  }
}

TEST(FertiliserRecordTest, ClearAsVacantBlanksTheFieldsAndKeepsTheLineEnd) {
  FertiliserRecord record = recordFrom(kUrea);
  // Bytes 45 and 46 are the line end. Odd letters are put there so that a rewritten line end would
  // show.
  record.bytes[45] = 'a';
  record.bytes[46] = 'b';
  record.clearAsVacant();
  EXPECT_EQ(std::string(record.bytes.begin(), record.bytes.end()), "V" + std::string(44, ' ') + "ab");
  EXPECT_EQ(record.recordStatus(), RecordStatus::vacant);
}

TEST(FertiliserRecordTest, SettersPlaceTextsLeftJustified) {
  FertiliserRecord record;
  record.setStatus('P');
  record.setName("Urea");
  record.setContentText(NutrientForm::nQuick, "5");
  record.setContentText(NutrientForm::nMedium, "123");  // cut on the right
  record.setCostText("    850.00");
  // Replaces the shorter name set above. The 20 N's fill the field and "cut" must be dropped
  // without spilling into the first content.
  record.setName(std::string(20, 'N') + "cut");
  record.setLineEnd();
  // The contents never set keep the zero bytes of a fresh record.
  std::string expected = "P" + std::string(20, 'N') + "5 12" + std::string(10, '\0') + "    850.00" + "\n\r";
  EXPECT_EQ(std::string(record.bytes.begin(), record.bytes.end()), expected);
  // A shorter name over a longer one must blank the remaining 16 characters, or the old N's would
  // show through.
  record.setName("Urea");
  EXPECT_EQ(record.name(), "Urea" + std::string(16, ' '));
}

}  // namespace
