// appendReportCents against the report's own template path, over every kind
// of float that can reach it: the exact half cents (odd eighths) and their
// neighbours, the cents themselves and theirs, floats of every binade drawn
// at random, both signs, and the values beyond the fast reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/command_line/answer_formats.h"
#include "catalogue/exchange/csv_writing.h"

namespace {

std::string throughTemplate(float value) { return withDecimalComma(reportDigits(NumericValue::single(value), 2)); }

std::string direct(float value) {
  std::string text = "x";  // appended to what is already there
  appendReportCents(text, value);
  return text.substr(1);
}

// Counts the disagreements of `value` and its two float neighbours, both signs.
int disagreementsAround(float value, int& checked) {
  int wrong = 0;
  for (float near : {std::nextafter(value, 0.0f), value, std::nextafter(value, 3.4e38f)}) {
    for (float signed_ : {near, -near}) {
      ++checked;
      if (direct(signed_) != throughTemplate(signed_)) {
        ADD_FAILURE() << "value " << double(signed_) << ": " << direct(signed_) << " against "
                      << throughTemplate(signed_);
        if (++wrong > 10) return wrong;
      }
    }
  }
  return wrong;
}

// How many of each family: ZOLMIRA_LONG_TESTS takes every odd eighth below 2^24.
long familySize(long normal, long whole) { return std::getenv("ZOLMIRA_LONG_TESTS") ? whole : normal; }

TEST(ReportCents, HalfCentsRoundAwayFromZeroAsTheTemplatesDo) {
  int checked = 0, wrong = 0;
  const long eighths = familySize(400000, long{1} << 27);
  for (long odd = 1; odd < eighths && wrong <= 10; odd += 2) wrong += disagreementsAround(float(odd) / 8.0f, checked);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(direct(0.125f), "0,13");  // the tie itself, not the even neighbour
  EXPECT_EQ(direct(-2.375f), "-2,38");
}

TEST(ReportCents, CentsAndTheirNeighbours) {
  int checked = 0, wrong = 0;
  const long cents = familySize(400000, 10000000);
  for (long n = 0; n < cents && wrong <= 10; ++n) wrong += disagreementsAround(float(double(n) / 100.0), checked);
  EXPECT_EQ(wrong, 0);
}

TEST(ReportCents, EveryBinadeAtRandom) {
  std::mt19937 draw(20270102);
  int checked = 0, wrong = 0;
  const long draws = familySize(300000, 10000000);
  for (long i = 0; i < draws && wrong <= 10; ++i) {
    // Any bit pattern of a finite float from the subnormals to beyond 2^24.
    const uint32_t bits = draw() % 0x4C000000u;
    float value = 0.0f;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    wrong += disagreementsAround(value, checked);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ReportCents, ZerosAndValuesBeyondTheDirectWay) {
  const float infinity = std::numeric_limits<float>::infinity();
  for (float value : {0.0f, -0.0f, 0.004999f, -0.004999f, 0.005f, 16777215.0f, 16777216.0f, 16777218.0f, 1e12f, 3.4e38f,
                      -3.4e38f, infinity, -infinity, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(direct(value), throughTemplate(value)) << double(value);
}

}  // namespace
