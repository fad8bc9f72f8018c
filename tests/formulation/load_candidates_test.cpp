#include "formulation/load_candidates.h"

#include "tests/formulation/formulation_fixture.h"

namespace {

using LoadCandidatesTest = FormulationFixture;

TEST_F(LoadCandidatesTest, OnlyPresentRecordsTakePartInRecordOrder) {
  std::vector<std::string> records(8, vacantRecord());
  records[0] = presentRecord("Scartato", {1, 1, 1, 1, 1, 1, 1}, 1, 'p');  // only "P" counts
  records[1] = std::string(47, '\0');                                    // never written
  records[2] = presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850);
  records[4] = presentRecord("Cancellato", {9, 9, 9, 9, 9, 9, 9}, 9, 'X');
  records[6] = presentRecord("Perfosfato minerale", {0, 0, 0, 19, -3, 0, 5}, 12.5);
  useCatalogue(records);

  FormulationProblem problem = loadCandidates(*catalogue);

  ASSERT_EQ(problem.candidateCount, 2);
  EXPECT_EQ(problem.candidates[1].name, "Urea                ");
  EXPECT_EQ(problem.candidates[1].content[NutrientForm::nQuick], 46);
  EXPECT_EQ(problem.candidates[1].costPerQuintal, 850.0f);
  EXPECT_EQ(problem.candidates[2].name, "Perfosfato minerale ");
  const PerNutrientForm<int16_t> expected{{0, 0, 0, 19, -3, 0, 5}};
  EXPECT_EQ(problem.candidates[2].content, expected);
  EXPECT_EQ(problem.candidates[2].costPerQuintal, 12.5f);
  EXPECT_TRUE(formulationErrors().empty());
}

TEST_F(LoadCandidatesTest, ReadsAllHundredPositionsAndDecodesOddTexts) {
  std::vector<std::string> records(100, vacantRecord());
  std::string odd = presentRecord("Strano", {0, 0, 0, 0, 0, 0, 0}, 0);
  odd.replace(21, 2, "ab");          // not a number: 0
  odd.replace(23, 2, " 7");
  odd.replace(35, 10, "    abc   ");  // not a number: 0
  records[99] = odd;
  useCatalogue(records);

  FormulationProblem problem = loadCandidates(*catalogue);

  ASSERT_EQ(problem.candidateCount, 1);
  EXPECT_EQ(problem.candidates[1].name, "Strano              ");
  EXPECT_EQ(problem.candidates[1].content[NutrientForm::nQuick], 0);
  EXPECT_EQ(problem.candidates[1].content[NutrientForm::nMedium], 7);
  EXPECT_EQ(problem.candidates[1].costPerQuintal, 0.0f);
}

TEST_F(LoadCandidatesTest, AnEmptyOrShortFileGivesNoCandidates) {
  useCatalogue({});
  EXPECT_EQ(loadCandidates(*catalogue).candidateCount, 0);
  EXPECT_TRUE(formulationErrors().empty());
}

}  // namespace
