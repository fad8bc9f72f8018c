/*
 * Checks the two halves of printing a number through a template of # signs: parsing the template
 * into fields and literals, and formatting a value into one field. The formatting tests hand
 * tables of template, value and expected text to expectFormats, which parses each template through
 * onlyField first. The cases cover rounding, signs, commas and fields that are too narrow.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/numbers/display_template.h"
#include "console/numbers/template_layout.h"

namespace {

// Returns a value, so it cannot use ASSERT, which needs a void function. A wrong number of slots
// is reported, and an empty list gives a default field instead of a read past its end.
NumericField onlyField(const std::string& displayTemplate) {
  TemplateLayout layout = parseDisplayTemplate(displayTemplate);
  EXPECT_EQ(layout.slots.size(), 1u) << displayTemplate;
  return layout.slots.empty() ? NumericField{} : layout.slots[0].field;
}

struct TemplateCase {
  std::string displayTemplate;  // a single numeric field
  NumericValue value;
  std::string text;
};

// Seventeen significant digits tell any two doubles apart, so the message of a failed case shows
// the exact value, such as 1.0049999999999999 for 1.005.
void expectFormats(const std::vector<TemplateCase>& cases) {
  for (const TemplateCase& c : cases) {
    char value[48];
    std::snprintf(value, sizeof value, "%.17g", c.value.value);
    EXPECT_EQ(formatWithTemplate(onlyField(c.displayTemplate), c.value), c.text)
        << '"' << c.displayTemplate << "\" with " << value;
  }
}

// The comma before the point counts as a position: "#####,.##" has 5 + 1 positions, and the point
// and two decimals make the width 9. Blanks after the last # are trailing literals and add nothing
// to the width.
TEST(ParseDisplayTemplate, TheProgramsTemplates) {
  struct Expected {
    std::string displayTemplate;
    int positions, decimals, width;
    bool point, grouping;
    std::string trailing;
  };
  for (const Expected& e : std::vector<Expected>{
           {"#####,.##", 6, 2, 9, true, true, ""},
           {"#######,.##  ", 8, 2, 11, true, true, "  "},
           {"######,.##", 7, 2, 10, true, true, ""},
           {"#####", 5, 0, 5, false, false, ""},
       }) {
    TemplateLayout layout = parseDisplayTemplate(e.displayTemplate);
    // Stops the test here on a wrong count, because the next line reads the first slot.
    ASSERT_EQ(layout.slots.size(), 1u) << e.displayTemplate;
    const NumericField& field = layout.slots[0].field;
    EXPECT_EQ(layout.leadingLiterals, "") << e.displayTemplate;
    EXPECT_EQ(field.positionsBeforePoint, e.positions) << e.displayTemplate;
    EXPECT_EQ(field.decimals, e.decimals) << e.displayTemplate;
    EXPECT_EQ(field.hasPoint, e.point) << e.displayTemplate;
    EXPECT_EQ(field.groupThousands, e.grouping) << e.displayTemplate;
    EXPECT_EQ(fieldWidth(field), e.width) << e.displayTemplate;
    EXPECT_EQ(layout.slots[0].trailingLiterals, e.trailing) << e.displayTemplate;
  }
}

TEST(ParseDisplayTemplate, LiteralsAndSeveralFields) {
  // A point belongs to a field when a # follows it, even with no # before it, as in ".##". In
  // "Q.li" and "ok." it is a literal, as is the comma after "kg". The text between two fields is
  // kept as the trailing literals of the first.
  TemplateLayout layout = parseDisplayTemplate("Q.li ##.# e .## kg, ok.");
  EXPECT_EQ(layout.leadingLiterals, "Q.li ");
  ASSERT_EQ(layout.slots.size(), 2u);
  EXPECT_EQ(layout.slots[0].field.positionsBeforePoint, 2);
  EXPECT_EQ(layout.slots[0].field.decimals, 1);
  EXPECT_EQ(layout.slots[0].trailingLiterals, " e ");
  EXPECT_EQ(layout.slots[1].field.positionsBeforePoint, 0);
  EXPECT_EQ(layout.slots[1].field.decimals, 2);
  EXPECT_EQ(layout.slots[1].trailingLiterals, " kg, ok.");
  EXPECT_TRUE(parseDisplayTemplate("nessun campo, .").slots.empty());
  EXPECT_TRUE(parseDisplayTemplate("").slots.empty());
}

TEST(FormatWithTemplate, GivenEdgeCases) {
  // The width is 9 for "#####,.##", so -1,234.50 fills it and 123,456.70, one character longer,
  // gets a leading %. The float 1.005 lies just below the half and gives 1.00, while 9999.995 is
  // stored as 9999.9951... and carries to 10,000.00. 1e9 would need 16 characters, 7 too many, and
  // goes to exponent form.
  expectFormats({
      {"#####,.##", NumericValue::single(0.0f), "     0.00"},
      {"#####,.##", NumericValue::single(0.5f), "     0.50"},
      {"#####,.##", NumericValue::single(1234.5f), " 1,234.50"},
      {"#####,.##", NumericValue::single(-1234.5f), "-1,234.50"},
      {"#####,.##", NumericValue::single(99999.99f), "99,999.99"},
      {"#####,.##", NumericValue::single(0.125f), "     0.13"},
      {"#####,.##", NumericValue::single(1.005f), "     1.00"},
      {"#####,.##", NumericValue::single(9999.995f), "10,000.00"},
      {"#####,.##", NumericValue::single(-0.001f), "    -0.00"},
      {"#####,.##", NumericValue::single(123456.7f), "%123,456.70"},
      {"#####,.##", NumericValue::single(12345678.0f), "%12,345,678.00"},
      {"#######,.##", NumericValue::single(1234.5f), "   1,234.50"},
      {"#######,.##", NumericValue::single(123456.7f), " 123,456.70"},
      {"######,.##", NumericValue::single(-1234.5f), " -1,234.50"},
      {"#####", NumericValue::integer(42), "   42"},
      {"#####", NumericValue::integer(-42), "  -42"},
      {"#####", NumericValue::real(123456.0), "%123456"},
      {"#####", NumericValue::real(2.5), "    3"},
      {"#####", NumericValue::real(0.4), "    0"},
      {"#####,.##", NumericValue::single(1e9f), "% 10000.00E+05"},
  });
}

// The digits come from the 16-digit expansion of the value in its own type,
// and only then is the last decimal rounded, half away from zero.
TEST(FormatWithTemplate, RoundsTheSixteenDigitExpansion) {
  // The 16 digits include those before the point. That leaves 99.995 with 14 decimals, where its
  // tail rounds up to the half, but 9.995 with 15, where it stays just below.
  expectFormats({
      {"#####,.##", NumericValue::single(2.675f), "     2.67"},  // 2.67499995...
      {"#####,.##", NumericValue::real(2.675), "     2.68"},     // 2.674999999999999822 -> 2.675000000000000
      {"#####,.##", NumericValue::real(1.005), "     1.01"},     // 1.00499999999999989 -> 1.005000000000000
      {"#####,.##", NumericValue::real(-1.005), "    -1.01"},
      {"#####,.##", NumericValue::real(0.005), "     0.01"},
      {"#####,.##", NumericValue::real(0.0049999), "     0.00"},
      {"#####", NumericValue::real(0.5), "    1"},
      {"#####", NumericValue::real(-0.5), "   -1"},
      {"#####", NumericValue::real(-2.5), "   -3"},
      {"#####", NumericValue::real(1.5), "    2"},
      {"##.##", NumericValue::real(9.995), " 9.99"},     // 9.9949999999999992184: 16 digits end ...4999
      {"###.##", NumericValue::real(99.995), "100.00"},  // 99.99499999999999744 -> 99.99500000000000
      {"#.#", NumericValue::real(0.05), "0.1"},
  });
}

TEST(FormatWithTemplate, ZeroAndTheSignOfValuesThatRoundToZero) {
  // The sign follows the value before rounding, so -0.4 gives "-0", but a negative zero prints
  // without it. The "0" before the point gives way when there is no room: "#.##" has one position,
  // which -0.5 needs for its sign. ".##" has none, so "-.50" is one character too wide and gets
  // the %.
  expectFormats({
      {"#####,.##", NumericValue::real(-0.0), "     0.00"},
      {"#####,.##", NumericValue::single(-0.0f), "     0.00"},
      {"#####", NumericValue::real(-0.4), "   -0"},
      {"#####", NumericValue::integer(0), "    0"},
      {"##.##", NumericValue::real(-0.5), "-0.50"},
      {"#.##", NumericValue::real(-0.5), "-.50"},  // the "-" takes the last position
      {"#.##", NumericValue::real(-0.001), "-.00"},
      {"#.##", NumericValue::real(0.5), "0.50"},
      {".##", NumericValue::real(0.5), ".50"},  // no position left for the "0"
      {".##", NumericValue::real(-0.5), "%-.50"},
  });
}

TEST(FormatWithTemplate, GroupingAndCarries) {
  // Commas are placed after rounding: 999.5 first becomes 1000 and then 1,000. The same carry
  // turns 99999.995 into 100,000.00, 10 characters for a width of 9. A comma position that is not
  // needed, as for -999, becomes a blank on the left.
  expectFormats({
      {"##,###", NumericValue::real(1234.0), " 1,234"},
      {"##,###", NumericValue::real(999.5), " 1,000"},  // the carry adds a digit and a comma
      {"##,###", NumericValue::real(-999.0), "  -999"},
      {"#,###,###", NumericValue::real(1234567.0), "1,234,567"},
      {"#####,.##", NumericValue::real(99999.995), "%100,000.00"},  // the carry makes it too wide
      {"#####,.##", NumericValue::real(-99999.99), "%-99,999.99"},
  });
}

// Short by 1 to 4: the number in full; by 5 or more: exponent form with
// P - 1 digits before the point, E for singles and integers, D for doubles.
TEST(FormatWithTemplate, TooNarrowFields) {
  // 123456789 needs 14 characters as 123,456,789.00, 5 more than the width of 9. The template has
  // 6 positions, so 5 digits stand before the point: 12345.68D+04. The blank after the % is the
  // place of the sign, taken by "-" for -1e9. In "###.#", 99.999999 rounds to 100.0, so it becomes
  // 10.0 and the exponent rises from 6 to 7. With a single # one digit still stands, as in
  // %-3E+04. The last case is tiny, rounds to zero and fits.
  expectFormats({
      {"#####,.##", NumericValue::real(12345678.0), "%12,345,678.00"},   // short by 4
      {"#####,.##", NumericValue::real(123456789.0), "% 12345.68D+04"},  // short by 5
      {"#####,.##", NumericValue::single(123456789.0f), "% 12345.68E+04"},
      {"#####,.##", NumericValue::real(-1e9), "%-10000.00D+05"},
      {"#####", NumericValue::real(123456789.0), "%123456789"},   // short by 4
      {"#####", NumericValue::real(1234567890.0), "% 1235D+06"},  // short by 5
      {"###.#", NumericValue::real(99999999.0), "% 10.0D+07"},    // the carry moves the exponent
      {"##", NumericValue::integer(-32768), "%-32768"},           // short by 4
      {"#", NumericValue::integer(32767), "%32767"},
      {"#", NumericValue::integer(-32768), "%-3E+04"},
      {"#####", NumericValue::real(1e300), "% 1000D+297"},
      {"#####", NumericValue::real(-1e-300), "   -0"},
  });
}

TEST(FormatWithTemplate, AFieldThatFitsIsExactlyItsWidth) {
  // Some pairs do not fit on purpose, such as 4321 in "##.####", which needs 9 characters where
  // the field has 7.
  const std::vector<std::string> templates = {"#####,.##", "#######,.##", "######,.##", "#####", "##.####", ".#"};
  const std::vector<double> values = {0.0, 0.004, -0.004, 0.5, -0.5, 1.0, -7.25, 99.999, 123.456, -987.654321, 4321.0};
  for (const std::string& t : templates) {
    NumericField field = onlyField(t);
    for (double v : values) {
      std::string text = formatWithTemplate(field, NumericValue::real(v));
      // The leading % marks a number wider than its field, for which the width does not hold.
      if (text[0] != '%') {
        EXPECT_EQ(static_cast<int>(text.size()), fieldWidth(field)) << t << " " << v << " " << text;
      }
    }
  }
}

}  // namespace
