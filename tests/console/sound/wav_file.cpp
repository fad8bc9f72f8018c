/*
 * Builds a WAV image in memory and writes it in one go, and reads one back through fixed offsets.
 * Integers are split and joined by shifts, so the bytes are little-endian whatever the host's
 * order. The reader takes only the writer's own chunk layout.
 */
#include "tests/console/sound/wav_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
uint32_t get32(const std::string& in, size_t at) {
  uint32_t value = 0;
  // Starts from the highest byte; the uint8_t cast stops a byte of 0x80 or more from
  // sign-extending. Bytes 80 BB 00 00 give 0xBB80, 48000.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(in[at + i]);
  return value;
}
uint16_t get16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

}  // namespace

bool writeWav(const std::string& path, const WavSound& sound) {
  const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sound.sampleRate));
  put32(out, static_cast<uint32_t>(sound.sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (int16_t sample : sound.samples) put16(out, static_cast<uint16_t>(sample));
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

WavSound readWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  WavSound sound;
  // The size test comes first, so the fixed header offsets after it stay in range.
  if (in.size() < 44 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0 || get16(in, 20) != 1 ||
      get16(in, 22) != 1 || get16(in, 34) != 16 || in.compare(36, 4, "data") != 0)
    return sound;
  uint32_t dataBytes = get32(in, 40);
  if (in.size() < 44 + dataBytes) return sound;
  // Set only after the checks, so a rejected file keeps rate 0.
  sound.sampleRate = static_cast<int>(get32(in, 24));
  for (uint32_t i = 0; i < dataBytes / 2; ++i) sound.samples.push_back(static_cast<int16_t>(get16(in, 44 + 2 * i)));
  return sound;
}
