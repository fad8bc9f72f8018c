// Mono 16-bit PCM WAV files for the synthesiser checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
  int sampleRate = 0;
  std::vector<int16_t> samples;
};

// Writes `sound` as a canonical 44-byte-header WAV file; false on a write failure.
bool writeWav(const std::string& path, const WavSound& sound);
// Reads a file written as above; an empty sound (rate 0) when it is not one.
WavSound readWav(const std::string& path);
