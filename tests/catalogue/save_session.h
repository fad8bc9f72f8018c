// The records the save driver writes, known to the driver and to the kill
// test alike: generation g of record n, in the 47 bytes the insert, search
// and modify screen stores for the answers the driver types.
#pragma once

#include <string>

// The typed answers: the name, the seven contents and the cost.
inline std::string savedName(int n, int generation) {
  return "REC " + std::to_string(n) + " GEN " + std::to_string(generation);
}
inline int savedContent(int generation) { return generation % 90; }
inline int savedCost(int generation) { return generation; }

inline std::string rightAligned(const std::string& text, size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// The record as the screen stores it.
inline std::string savedRecord(int n, int generation) {
  std::string name = savedName(n, generation);
  name.resize(20, ' ');
  std::string record = "P" + name;
  for (int k = 0; k < 7; ++k) record += rightAligned(std::to_string(savedContent(generation)), 2);
  record += rightAligned(std::to_string(savedCost(generation)) + ".00", 10);
  return record + "\n\r";
}

// The generation of the record, from its name; 0 when it is not one of the
// driver's records.
inline int savedGeneration(const std::string& record) {
  const size_t at = record.find(" GEN ");
  if (record.size() != 47 || record[0] != 'P' || at == std::string::npos) return 0;
  return std::atoi(record.c_str() + at + 5);
}

// The records the driver works on, in turn; 9 lies beyond the others, so
// the first save of it lengthens the file over absent records.
constexpr int kSavedNumbers[] = {1, 2, 3, 9, 4, 5};
