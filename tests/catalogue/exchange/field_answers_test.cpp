// Each cell as the catalogue screen's field would take the same answer.
#include "catalogue/exchange/field_answers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* cell;
  bool decimalComma;
  const char* text;  // what the record stores; nullptr when refused
};

void expectAnswers(FieldAnswer (*answer)(std::string_view, bool), std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const FieldAnswer got = answer(c.cell, c.decimalComma);
    if (c.text == nullptr) {
      EXPECT_FALSE(got) << '"' << c.cell << '"';
    } else {
      ASSERT_TRUE(got) << '"' << c.cell << "\": " << got.error();
      EXPECT_EQ(*got, c.text) << '"' << c.cell << '"';
    }
  }
}

TEST(FieldAnswers, Contents) {
  expectAnswers(contentAnswer, {{"", true, ""},
                                {"  ", true, ""},
                                {"0", true, " 0"},
                                {"5", true, " 5"},
                                {" 7 ", true, " 7"},
                                {"99", true, "99"},
                                {"05", true, " 5"},
                                {"5,0", true, " 5"},
                                {"5.0", false, " 5"},
                                {"5,0", false, nullptr},
                                {"100", true, nullptr},
                                {"-1", true, nullptr},
                                {"4,5", true, nullptr},
                                {"x", true, nullptr},
                                {"1e1", true, nullptr},
                                {"+3", true, " 3"}});
}

TEST(FieldAnswers, Costs) {
  expectAnswers(costAnswer, {{"", true, ""},
                             {"850", true, "    850.00"},
                             {"12,5", true, "     12.50"},
                             {"12.344", true, "     12.34"},
                             {"12,3449", true, "     12.35"},  // the field rounds up from 0.45 of a cent
                             {"0", true, "      0.00"},
                             {"9999999,99", true, "9999999.99"},
                             {"9999999,995", true, nullptr},
                             {"10000000", true, nullptr},
                             {"-0,01", true, nullptr},
                             {"1.234,50", true, nullptr},
                             {"12,5", false, nullptr}});
}

TEST(FieldAnswers, Numbers) {
  struct Good {
    const char* cell;
    int number;
  };
  for (const Good good : {Good{"1", 1}, Good{"100", 100}, Good{" 42 ", 42}, Good{"7.0", 7}}) {
    const Expected<int, std::string> answer = numberAnswer(good.cell);
    ASSERT_TRUE(answer) << good.cell;
    EXPECT_EQ(*answer, good.number) << good.cell;
  }
  for (const char* bad : {"", "0", "101", "-1", "1.5", "x", "1x"}) EXPECT_FALSE(numberAnswer(bad).hasValue()) << bad;
}

TEST(FieldAnswers, Names) {
  EXPECT_EQ(nameAnswer("Citt\xC3\xA0 \xC3\xA8\xC3\xAC\xC3\xB2\xC3\xB9").value(), "Citt\x85 \x8A\x8D\x95\x97");
  EXPECT_EQ(nameAnswer("Urea 46   ").value(), "Urea 46");  // the field pads with blanks anyway
  EXPECT_EQ(nameAnswer(" Urea").value(), " Urea");
  EXPECT_TRUE(nameAnswer("12345678901234567890").hasValue());
  EXPECT_TRUE(nameAnswer("Perfosfato; triplo*").hasValue());
  for (const char* bad : {"123456789012345678901", "Urea, 46", "Urea: 46", "Urea \"46\"", "Urea\t46", "\xE2\x82\xAC",
                          "\xE2\x98\xBA", "\xC3", "\x7F"})
    EXPECT_FALSE(nameAnswer(bad).hasValue()) << bad;
}

// The pictures of codes 1-31 are how an exported name shows those bytes; the
// import refuses them as the field editor refuses those codes, and says so,
// rather than claiming code page 437 has no such character.
TEST(FieldAnswers, PicturesOfTheRefusedCodesAreRefusedAsTheFieldRefusesThem) {
  struct Refusal {
    const char* cell;
    const char* why;
  };
  const Refusal refusals[] = {
      {"Urea \xE2\x98\xBA", "il carattere \"\xE2\x98\xBA\" non \xC3\xA8 ammesso nel nome"},         // code 1
      {"Urea \xE2\x80\xA2", "il carattere \"\xE2\x80\xA2\" non \xC3\xA8 ammesso nel nome"},         // code 7
      {"Urea \xE2\x96\xBC", "il carattere \"\xE2\x96\xBC\" non \xC3\xA8 ammesso nel nome"},         // code 31
      {"Urea \xE2\x82\xAC", "il carattere \"\xE2\x82\xAC\" non ha un codice nella code page 437"},  // none
  };
  for (const Refusal& r : refusals) EXPECT_EQ(nameAnswer(r.cell).error(), r.why) << r.cell;
}

}  // namespace
