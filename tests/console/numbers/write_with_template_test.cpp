/*
 * Checks how a list of values is written through a template to a channel: the template is walked
 * field by field and started again while values remain, and the ending is applied once after the
 * last. A RecordingChannel shows both the bytes sent and the rows they fall into. Calls without a
 * field or without values must raise an error and leave the channel untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/numbers/display_template.h"
#include "tests/console/numbers/recording_channel.h"
#include "tests/support/error_recorder.h"

namespace {

// Returns the bytes joined, so the callers do not depend on how the output is divided into calls.
// The checks on the way hold for every use: no error, no fitted call and exactly one ending, the
// one asked for.
std::string written(const std::string& displayTemplate, const std::vector<NumericValue>& values,
                    PrintEnding ending = PrintEnding::Stay) {
  ErrorRecorder errors;
  RecordingChannel channel;
  writeWithTemplate(channel, displayTemplate, values, ending);
  EXPECT_TRUE(errors.codes().empty());
  EXPECT_EQ(channel.fittedCalls, 0) << "template output must not take the fit test";
  EXPECT_EQ(channel.endings, std::vector<PrintEnding>{ending});
  return allUnfitted(channel);
}

TEST(WriteWithTemplate, WalksTheTemplateAndStartsItAgain) {
  struct Case {
    std::string displayTemplate;
    std::vector<NumericValue> values;
    std::string text;
  };
  auto real = NumericValue::real;
  // A new pass repeats the leading literals too, so "Q.li " comes before the second value as well.
  // In "#|", 12 does not fit one position and becomes "%12", moving the bar two columns to the
  // right.
  for (const Case& c : std::vector<Case>{
           {"#####", {real(150), real(30), real(0)}, "  150   30    0"},
           {"#####", {real(1), real(2), real(3), real(4)}, "    1    2    3    4"},
           {"#######,.##  ", {NumericValue::single(1234.5f)}, "   1,234.50  "},
           {"#######,.##  ", {NumericValue::single(123456.7f)}, " 123,456.70  "},
           {"Q.li ##.# kg", {real(3.25)}, "Q.li  3.3 kg"},
           {"Q.li ##.# kg", {real(3.25), real(-1)}, "Q.li  3.3 kgQ.li -1.0 kg"},
           // Only the literals up to the next field follow the last value.
           {"[##] e [##]!", {real(1)}, "[ 1] e ["},
           {"[##] e [##]!", {real(1), real(2), real(3)}, "[ 1] e [ 2]![ 3] e ["},
           // A field too narrow grows and shifts what follows.
           {"#|", {real(12), real(5)}, "%12|5|"},
           {"#####", {NumericValue::integer(-42), NumericValue::single(0.4f), real(123456)}, "  -42    0%123456"},
       }) {
    EXPECT_EQ(written(c.displayTemplate, c.values), c.text) << '"' << c.displayTemplate << '"';
  }
}

TEST(WriteWithTemplate, AppliesTheEndingOnce) {
  // The ending adds nothing to the text, so all three expect the same bytes. The helper checks
  // that two values still give a single ending.
  for (PrintEnding ending : {PrintEnding::Stay, PrintEnding::NextZone, PrintEnding::NewLine})
    EXPECT_EQ(written("##", {NumericValue::real(7), NumericValue::real(8)}, ending), " 7 8");
}

// No fit test: a number that does not fit the rest of the row starts where
// the cursor is, and the channel's wrap after column 80 splits it.
TEST(WriteWithTemplate, WrapsAfterColumnEightyInsideANumber) {
  ErrorRecorder errors;
  RecordingChannel channel(75);
  // Fills the 74 columns before the start, so that the row agrees with column 75. Six of the nine
  // characters then fit, up to column 80, and ".50" goes to the next row.
  channel.rows.back() = std::string(74, 'x');
  writeWithTemplate(channel, "#####,.##", std::vector<NumericValue>{NumericValue::single(1234.5f)},
                    PrintEnding::NewLine);
  EXPECT_EQ(channel.fittedCalls, 0);
  ASSERT_EQ(channel.unfittedCalls, std::vector<std::string>{" 1,234.50"});
  // The third row is the empty one opened by the NewLine ending.
  ASSERT_EQ(channel.rows.size(), 3u);
  EXPECT_EQ(channel.rows[0], std::string(74, 'x') + " 1,234");
  EXPECT_EQ(channel.rows[1], ".50");
  EXPECT_EQ(channel.rows[2], "");
  EXPECT_TRUE(errors.codes().empty());
}

TEST(WriteWithTemplate, NineValuesRunPastOneRow) {
  RecordingChannel channel;
  // Nine fields of 9 characters make 81 bytes, one more than a row holds, so the last "0" stands
  // alone on the second.
  std::vector<NumericValue> values(9, NumericValue::real(5));
  writeWithTemplate(channel, "#####,.##", values, PrintEnding::Stay);
  ASSERT_EQ(channel.rows.size(), 2u);
  EXPECT_EQ(channel.rows[0].size(), 80u);
  EXPECT_EQ(channel.rows[1], "0");
}

TEST(WriteWithTemplate, ATemplateWithoutAFieldIsAnIllegalCall) {
  // Points and commas without a # make no field. Nothing is written then, neither the literals nor
  // the ending.
  for (const std::string& displayTemplate : {std::string("Totale"), std::string(""), std::string(", . ,")}) {
    ErrorRecorder errors;
    RecordingChannel channel;
    writeWithTemplate(channel, displayTemplate, std::vector<NumericValue>{NumericValue::real(1)}, PrintEnding::NewLine);
    EXPECT_EQ(errors.codes(), std::vector<int>{5}) << '"' << displayTemplate << '"';
    EXPECT_TRUE(channel.unfittedCalls.empty());
    EXPECT_TRUE(channel.endings.empty());
  }
}

TEST(WriteWithTemplate, NoValuesIsAnIllegalCall) {
  ErrorRecorder errors;
  RecordingChannel channel;
  // The template is valid here, so the missing values alone raise the error, and the NewLine is
  // not applied.
  writeWithTemplate(channel, "#####", {}, PrintEnding::NewLine);
  EXPECT_EQ(errors.codes(), std::vector<int>{5});
  EXPECT_TRUE(channel.unfittedCalls.empty());
  EXPECT_TRUE(channel.endings.empty());
}

}  // namespace
