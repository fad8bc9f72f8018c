// The field's rules without a field: which keys it takes, what Enter
// accepts, and the whole units a text stands for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/numbers/field_rules.h"
#include "tests/support/error_recorder.h"

namespace {

// The addition depends on the room left, not on the key alone. A '*' becomes "000" only where
// three more characters fit: empty at width 3 does, but "1" at width 3 or empty at width 2 gets a
// plain "*".
TEST(FieldRulesTest, KeysAddWhatTheFieldShows) {
  struct Case {
    std::string typed;
    uint8_t key;
    int width;
    std::string addition;
  };
  const Case cases[] = {
      {"", '7', 3, "7"}, {"12", '7', 3, "7"},   {"123", '7', 3, ""},    {"", '*', 3, "000"}, {"1", '*', 3, "*"},
      {"", '*', 2, "*"}, {"", ',', 9, ""},      {"", ':', 9, ""},       {"", '"', 9, ""},    {"", 31, 9, ""},
      {"", ' ', 9, " "}, {"", 0xE9, 9, "\xE9"}, {"ab", '*', 20, "000"}, {"", '.', 1, "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyAddition(c.typed, c.key, c.width), c.addition) << "\"" << c.typed << "\" + " << int(c.key);
    // Refusal looks at the key only, so '7' on the full "123" adds nothing and yet is not a
    // refused character.
    EXPECT_EQ(fieldRefusesCharacter(c.key), c.key < 32 || c.key == ',' || c.key == ':' || c.key == '"');
  }
}

TEST(FieldRulesTest, TypedTextIsNulloptWhenAKeyWouldBeDropped) {
  EXPECT_EQ(typedText("1*", 5), std::optional<std::string>("1000"));
  EXPECT_EQ(typedText("", 3), std::optional<std::string>(""));
  EXPECT_EQ(typedText("1234", 3), std::nullopt);
  EXPECT_EQ(typedText("1,5", 3), std::nullopt);
}

// The limit is on the number as written with its decimals, not on the typed text. "99.5" at width
// 2 rounds to "100" and is turned down, while "99.4" fits as "99" and still comes back as 99.4.
TEST(FieldRulesTest, EnterTakesANumberWhoseWrittenFormFits) {
  struct Case {
    std::string typed;
    int width;
    int decimals;
    std::optional<double> accepted;
  };
  const Case cases[] = {
      {"999", 3, 0, 999.0},          {"-99", 3, 0, -99.0},
      {"1e3", 3, 0, std::nullopt},   {"1e2", 3, 0, 100.0},
      {"12a", 3, 0, 12.0},           {"abc", 3, 0, 0.0},
      {"99.5", 2, 0, std::nullopt},  {"99.4", 2, 0, 99.4},
      {"1234567", 10, 2, 1234567.0}, {"12345678", 10, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptedNumber(c.typed, c.width, c.decimals), c.accepted) << c.typed;
}

// Zero alone does not show a failure: "xy" gives 0 quietly, 32768 gives 0 and raises an error.
TEST(FieldRulesTest, WholeUnitsRoundHalfToEvenAndCountFailuresAsZero) {
  struct Case {
    std::string text;
    int16_t units;
    bool overflow;
  };
  const Case cases[] = {
      {" 46", 46, false}, {"-3", -3, false},   {"2.5", 2, false},   {"3.5", 4, false},
      {"  ", 0, false},   {"xy", 0, false},    {"&H10", 16, false}, {"32767", 32767, false},
      {"32768", 0, true}, {"-32769", 0, true}, {"1e400", 0, true},
  };
  for (const Case& c : cases) {
    ErrorRecorder errors;
    EXPECT_EQ(wholeUnits(c.text), c.units) << c.text;
    EXPECT_EQ(!errors.codes().empty(), c.overflow) << c.text;
  }
}

}  // namespace
