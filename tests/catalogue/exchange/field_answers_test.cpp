// Each cell as the catalogue screen's field would take the same answer.
#include "catalogue/exchange/field_answers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* cell;
  const char* text;  // what the record stores; nullptr when refused
};

void expectAnswers(FieldAnswer (*answer)(std::string_view), std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const FieldAnswer got = answer(c.cell);
    if (c.text == nullptr) {
      EXPECT_FALSE(got) << '"' << c.cell << '"';
    } else {
      ASSERT_TRUE(got) << '"' << c.cell << "\": " << got.error();
      EXPECT_EQ(*got, c.text) << '"' << c.cell << '"';
    }
  }
}

// Every content the field stores (-9 to 99, and the "-0" a small negative
// number typed leaves) comes in; the rest is refused.
TEST(FieldAnswers, Contents) {
  expectAnswers(contentAnswer, {{"", ""},         {"  ", ""},       {"0", " 0"},    {"5", " 5"},      {" 7 ", " 7"},
                                {"99", "99"},     {"05", " 5"},     {"5,0", " 5"},  {"5.0", " 5"},    {"46%", "46"},
                                {"46 %", "46"},   {"-1", "-1"},     {"-9", "-9"},   {"-0", "-0"},     {"-10", nullptr},
                                {"100", nullptr}, {"4,5", nullptr}, {"x", nullptr}, {"1e1", nullptr}, {"+3", " 3"}});
}

// Costs as people write them, and every cost the field stores.
TEST(FieldAnswers, Costs) {
  const std::string euro = "\xE2\x82\xAC", noBreakSpace = "\xC2\xA0", narrowNoBreakSpace = "\xE2\x80\xAF";
  const std::string euroBefore = euro + " 60,00", euroAfter = "60,00 " + euro, euroTight = euro + "60";
  const std::string noBreak = "1" + noBreakSpace + "234,50", narrow = "1" + narrowNoBreakSpace + "234,50";
  expectAnswers(costAnswer, {{"", ""},
                             {"850", "    850.00"},
                             {"12,5", "     12.50"},
                             {"12.34", "     12.34"},
                             {"12,3449", "     12.35"},  // the field rounds up from 0.45 of a cent
                             {"0", "      0.00"},
                             {"9999999,99", "9999999.99"},
                             {"9999999,995", nullptr},
                             {"10000000", nullptr},
                             {"-0,01", "     -0.01"},
                             {"-0,00", "     -0.00"},
                             {"-999999,99", "-999999.99"},
                             {"-1000000", nullptr},
                             {euroBefore.c_str(), "     60.00"},
                             {euroAfter.c_str(), "     60.00"},
                             {euroTight.c_str(), "     60.00"},
                             {"1.234,50", "   1234.50"},
                             {"1,234.50", "   1234.50"},
                             {"1 234,50", "   1234.50"},
                             {noBreak.c_str(), "   1234.50"},
                             {narrow.c_str(), "   1234.50"},
                             {"1.234.567", "1234567.00"},
                             {"1,234,567", "1234567.00"},
                             {"1.234", nullptr},       // thousands or decimals: ambiguous
                             {"12.344", nullptr},      // likewise
                             {"1,234", nullptr},       // and with the comma
                             {"0.125", "      0.13"},  // no thousands start with 0
                             {"0,125", "      0.13"},
                             {"1.2345", "      1.24"},
                             {"12 34", nullptr},
                             {"1.23.4", nullptr}});
}

TEST(FieldAnswers, AnAmbiguousNumberSaysWhyAndHowToWriteIt) {
  EXPECT_EQ(costAnswer("1.234").error(),
            "\"1.234\" \xC3\xA8 ambiguo, migliaia o decimali: scrivere 1234 senza separatore, o i decimali con una "
            "cifra in pi\xC3\xB9 (1.2340)");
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
  EXPECT_EQ(nameAnswer("   ").value(), " ");  // blanks typed are an answer
  EXPECT_EQ(nameAnswer("").value(), "");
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
