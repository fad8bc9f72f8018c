/*
 * Checks which catalogue records become candidates, how their texts are decoded and how failed
 * reads are reported. Most tests build records, write them with useCatalogue() and then call
 * load(), which also expects that nothing was unreadable. The tests of failing reads call
 * loadCandidates() directly, with a reader that fails on chosen records or with a file that cannot
 * be read, and inspect UnreadableRecords. Records are numbered from 1 in the file; candidates are
 * also numbered from 1, but without gaps.
 */
#include "formulation/load_candidates.h"

#include <algorithm>

#include "tests/formulation/formulation_fixture.h"

namespace {

struct LoadCandidatesTest : FormulationFixture {
  // The candidates of the catalogue file, which must read whole.
  FormulationProblem load() {
    UnreadableRecords unreadable;
    FormulationProblem problem = loadCandidates(*catalogue, unreadable);
    EXPECT_FALSE(unreadable.any());
    return problem;
  }
};

TEST_F(LoadCandidatesTest, OnlyPresentRecordsTakePartInRecordOrder) {
  // Of these eight records only the third and seventh qualify, and they become candidates 1 and 2.
  std::vector<std::string> records(8, vacantRecord());
  records[0] = presentRecord("Scartato", {1, 1, 1, 1, 1, 1, 1}, 1, 'p');  // only "P" counts
  records[1] = std::string(47, '\0');                                     // never written
  records[2] = presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850);
  records[4] = presentRecord("Cancellato", {9, 9, 9, 9, 9, 9, 9}, 9, 'X');
  records[6] = presentRecord("Perfosfato minerale", {0, 0, 0, 19, -3, 0, 5}, 12.5);
  useCatalogue(records);

  FormulationProblem problem = load();

  ASSERT_EQ(problem.candidateCount, 2);
  // Names keep their padding to 20 characters.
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
  // Each replacement has the length of what it replaces, so later fields stay in place. Contents
  // take two characters each from offset 21, so seven of them end at 34 and the ten of the cost
  // start at 35.
  odd.replace(21, 2, "ab");  // not a number: 0
  odd.replace(23, 2, " 7");
  odd.replace(35, 10, "    abc   ");  // not a number: 0
  // Index 99 is record 100, the last position, yet it loads as candidate 1 because the 99 before
  // it are vacant.
  records[99] = odd;
  useCatalogue(records);

  FormulationProblem problem = load();

  ASSERT_EQ(problem.candidateCount, 1);
  EXPECT_EQ(problem.candidates[1].name, "Strano              ");
  EXPECT_EQ(problem.candidates[1].content[NutrientForm::nQuick], 0);
  EXPECT_EQ(problem.candidates[1].content[NutrientForm::nMedium], 7);
  EXPECT_EQ(problem.candidates[1].costPerQuintal, 0.0f);
}

TEST_F(LoadCandidatesTest, AnEmptyOrShortFileGivesNoCandidates) {
  useCatalogue({});
  // Having no records is not a read failure: load() also expects nothing to be marked unreadable.
  EXPECT_EQ(load().candidateCount, 0);
  EXPECT_TRUE(formulationErrors().empty());
}

// A record whose read fails takes no part and is named; the others are
// loaded as usual.
TEST_F(LoadCandidatesTest, ARecordThatCannotBeReadIsNamedNotTakenForAbsent) {
  std::vector<std::string> records(5, vacantRecord());
  records[0] = presentRecord("Urea", {46, 0, 0, 0, 0, 0, 0}, 850);
  records[2] = presentRecord("Nitrato", {20, 0, 0, 0, 0, 0, 0}, 10000);
  records[4] = presentRecord("Solfato", {0, 0, 0, 0, 0, 0, 50}, 40);
  useCatalogue(records);
  // Builds a reader that fails on the listed record numbers and passes the others to the real
  // catalogue. The reader keeps its own copy of the list, so it does not depend on the argument's
  // lifetime.
  auto readFailingAt = [this](const std::vector<int>& failing) {
    return [this, failing](int n) -> Expected<FertiliserRecord, FileError> {
      for (int f : failing)
        if (f == n) return Failure{FileError{RunTimeError::DeviceIoError}};
      return catalogue->readRecord(n);
    };
  };
  struct Case {
    std::vector<int> failing;
    std::vector<std::string> names;  // of the candidates, in order
  };
  // Numbers count from 1, so failing 3 drops records[2], Nitrato. Record 100 lies past the five
  // written, and its failure must be reported all the same.
  const Case cases[] = {
      {{3}, {"Urea", "Solfato"}},
      {{1, 5}, {"Nitrato"}},
      {{2}, {"Urea", "Nitrato", "Solfato"}},  // a vacant record that fails is still named
      {{100}, {"Urea", "Nitrato", "Solfato"}},
  };
  for (const Case& c : cases) {
    UnreadableRecords unreadable;
    const FormulationProblem problem = loadCandidates(readFailingAt(c.failing), unreadable);
    ASSERT_EQ(problem.candidateCount, static_cast<int>(c.names.size())) << c.failing.front();
    // Candidates start at 1 and `names` at 0; only the prefix is compared because loaded names are
    // padded.
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(problem.candidates[i + 1].name.substr(0, c.names[i].size()), c.names[i]);
    EXPECT_EQ(unreadable.count, static_cast<int>(c.failing.size()));
    // Checks every number, so a record marked unreadable by mistake fails the test too.
    for (int n = 1; n <= catalogueCapacity; ++n)
      EXPECT_EQ(unreadable.numbers[n], std::find(c.failing.begin(), c.failing.end(), n) != c.failing.end()) << n;
    EXPECT_EQ(unreadable.firstError, RunTimeError::DeviceIoError);
  }
}

// Reading the never-mapped first pages of /proc/self/mem fails with EIO at
// every record: a catalogue file that cannot be read at all.
TEST_F(LoadCandidatesTest, AFileThatFailsEveryReadNamesAllHundred) {
  CatalogueFile file("/proc/self/mem");
  file.openCatalogue();
  // Opening must succeed, so that the errors counted below come from the reads.
  ASSERT_TRUE(file.isOpen());
  UnreadableRecords unreadable;
  EXPECT_EQ(loadCandidates(file, unreadable).candidateCount, 0);
  EXPECT_EQ(unreadable.count, 100);
  EXPECT_EQ(unreadable.firstError, RunTimeError::DeviceIoError);
  // Consecutive numbers are written as one range.
  EXPECT_EQ(unreadableNumbersText(unreadable), "1-100");
}

}  // namespace
