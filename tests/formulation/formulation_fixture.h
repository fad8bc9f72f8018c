// What the formulation screen tests share: a fresh directory holding the
// catalogue file, the console on a scripted terminal, and the raised errors.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/support/error_recorder.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temporary_folder.h"

// Every error raised while a test runs, in order.
inline std::vector<int>& formulationErrors() { return ErrorRecorder::recorded(); }

// A present record's 47 bytes, the way the catalogue screen stores them.
inline std::string presentRecord(const std::string& name, const std::array<int, 7>& contents, double cost,
                                 char status = 'P') {
  std::string bytes(1, status);
  std::string paddedName = name;
  paddedName.resize(20, ' ');
  bytes += paddedName;
  char field[16];
  for (int content : contents) {
    std::snprintf(field, sizeof field, "%2d", content);
    bytes += field;
  }
  std::snprintf(field, sizeof field, "%10.2f", cost);
  bytes += field;
  bytes += "\n\r";
  return bytes;
}

inline std::string vacantRecord() { return "V" + std::string(44, ' ') + "\n\r"; }

struct FormulationFixture : ::testing::Test {
  void SetUp() override {
    std::string folder = makeTemporaryFolder("zolmira-formulation");
    ASSERT_FALSE(folder.empty());
    directory = folder;
  }
  void TearDown() override {
    catalogue.reset();
    removeTemporaryFolder(directory.string());
  }

  // Writes the records (record 1 first) as the whole file and opens it.
  void useCatalogue(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) {
      ASSERT_EQ(record.size(), 47u) << "bad test record";
      bytes += record;
    }
    std::ofstream((directory / "ZOLMIRA.REL").string(), std::ios::binary | std::ios::trunc) << bytes;
    catalogue = std::make_unique<CatalogueFile>((directory / "ZOLMIRA.REL").string());
    catalogue->openCatalogue();
  }

  const ScreenGrid& grid() const { return console.grid(); }
  std::string row(int r) const { return rowText(grid(), r); }
  std::string cells(int r, int column, int count) const { return cellsText(grid(), r, column, count); }
  int attribute(int r, int column) const { return attributeAt(grid(), r, column); }

  ErrorRecorder errors;
  std::filesystem::path directory;
  std::unique_ptr<CatalogueFile> catalogue;
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
};

// The seven target answers as keys: each text followed by Enter; nullptr for Esc.
inline void typeTargets(ScriptedTerminal& terminal, const std::array<const char*, 7>& answers) {
  for (const char* answer : answers) {
    if (answer == nullptr)
      terminal.type("\x1b");
    else
      terminal.type(std::string(answer) + "\r");
  }
}

// An 80-character row from its visible text.
inline std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The rows of the report from their formatted pieces.
inline std::string candidateRow(std::string name, const std::string& quantity, const std::string& cost,
                                const std::string& units) {
  name.resize(20, ' ');
  return padded(" " + name + " " + quantity + cost + units);
}
inline std::string totalsRow(const std::string& cost, const std::string& units) {
  return padded(" Unit\x85 totali apportate/Ha. :   " + cost + "  " + units);
}
inline std::string objectiveRow(const std::string& units) {
  return padded(" Unit\x85        Obiettivo/Ha. :" + std::string(15, ' ') + units);
}
inline std::string marginalCostRow(const std::string& values) {
  return padded(" Costo di un'unit\x85 in pi\x97   :" + std::string(15, ' ') + values);
}
inline const std::string kNoUnits = "    0    0    0    0    0    0    0";
