// The names of the nutrient forms agree with each other: every screen label
// fills the label column, no two forms share a name anywhere, and the
// reason's label is the screen's without its layout blanks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/nutrient_form_names.h"

namespace {

std::string withoutLayoutBlanks(std::string label) {
  label.erase(label.find_last_not_of(' ') + 1);
  const size_t gap = label.find("  ");
  if (gap != std::string::npos) label.erase(gap, 1);
  return label;
}

TEST(NutrientFormNamesTest, EveryFormHasItsOwnNamesThatAgree) {
  std::set<std::string> codes, headers, keys;
  for (NutrientForm form : nutrientForms) {
    const NutrientFormNames& names = nutrientFormNames[form];
    EXPECT_EQ(std::string(names.screenLabel).size(), 9u) << names.code;
    EXPECT_EQ(withoutLayoutBlanks(names.screenLabel), names.reasonLabel) << names.code;
    EXPECT_EQ(std::string(names.code).size(), 2u) << names.code;
    codes.insert(names.code);
    headers.insert(names.csvHeader);
    keys.insert(names.jsonKey);
  }
  EXPECT_EQ(codes.size(), size_t(nutrientFormCount));
  EXPECT_EQ(headers.size(), size_t(nutrientFormCount));
  EXPECT_EQ(keys.size(), size_t(nutrientFormCount));
}

}  // namespace
