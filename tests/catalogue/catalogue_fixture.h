// What the catalogue tests share: a fresh directory per test, the raised
// errors, and the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/fertiliser_record.h"
#include "console/run_time_error.h"
#include "tests/support/error_recorder.h"
#include "tests/support/temporary_folder.h"

// The run-time error number a read or write failed with; 0 when it succeeded.
template <typename T>
int errorNumberOf(const Expected<T, FileError>& result) {
  return result ? 0 : result.error().number;
}

// Every error raised while a test runs, in order.
inline std::vector<int>& raisedErrors() { return ErrorRecorder::recorded(); }

struct CatalogueFixture : ::testing::Test {
  void SetUp() override {
    std::string folder = makeTemporaryFolder("zolmira-catalogue");
    ASSERT_FALSE(folder.empty());
    directory = folder;
    catalogue = (directory / "ZOLMIRA.REL").string();
  }
  void TearDown() override { removeTemporaryFolder(directory.string()); }

  std::string fileBytes() const {
    std::ifstream in(catalogue, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writeFileBytes(const std::string& bytes) const {
    std::ofstream out(catalogue, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  ErrorRecorder errors;
  std::filesystem::path directory;
  std::string catalogue;
};

// A record's 47 bytes from its parts; texts are given at their full widths.
inline std::string recordBytes(char status, const std::string& name, const std::string& contents,
                               const std::string& cost) {
  std::string bytes = std::string(1, status) + name + contents + cost + "\n\r";
  EXPECT_EQ(bytes.size(), static_cast<size_t>(recordLength)) << "bad test record";
  return bytes;
}

inline FertiliserRecord recordFrom(const std::string& bytes) {
  FertiliserRecord record;
  for (size_t i = 0; i < bytes.size() && i < record.bytes.size(); ++i) record.bytes[i] = bytes[i];
  return record;
}
