#include "console/sound/alsa/alsa_tone_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "console/sound/square_wave.h"
#include "console/sound/tone_pacer.h"

namespace {

// 20 ms per write: 50 wake-ups a second while a tone sounds, each costing
// far more in thread switching than the rendering does.
constexpr int kChunkSamples = 960;
// How far ahead of the wall clock the device is fed: enough to ride out a
// late wake-up without a gap.
constexpr std::chrono::milliseconds kLead{60};
// More than lead plus one chunk, so a write never blocks.
constexpr unsigned kDeviceBufferMicroseconds = 120'000;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

std::chrono::nanoseconds sampleTime(int64_t sample) {
  return std::chrono::nanoseconds(sample * 1'000'000'000 / kAlsaSampleRate);
}

class AlsaToneOutput : public ToneOutput {
 public:
  explicit AlsaToneOutput(snd_pcm_t* pcm) : pcm_(pcm) {}
  ~AlsaToneOutput() override { snd_pcm_close(pcm_); }

  void begin() override {
    pacer_.start();
    snd_pcm_state_t state = snd_pcm_state(pcm_);
    if (state != SND_PCM_STATE_PREPARED && state != SND_PCM_STATE_RUNNING) snd_pcm_prepare(pcm_);
  }

  void sound(int frequency, int64_t fromTick, int64_t toTick) override {
    SquareWave wave(frequency, kAlsaSampleRate);
    const int64_t first = sampleAtTick(fromTick, kAlsaSampleRate);
    const int64_t end = sampleAtTick(toTick, kAlsaSampleRate);
    for (int64_t sample = first; sample < end; sample += kChunkSamples) {
      auto count = static_cast<size_t>(std::min<int64_t>(kChunkSamples, end - sample));
      if (!pacer_.sleepUntil(pacer_.at(sampleTime(sample)) - kLead)) return;
      wave.render(sample - first, count, chunk_.data());
      write(chunk_.data(), count);
    }
  }

  void finish(int64_t endTick) override {
    if (!pacer_.sleepUntil(pacer_.at(tickTime(endTick)))) return;
    // By now the device holds at most its own latency; let it play that out.
    snd_pcm_drain(pcm_);
  }

  void interrupt() override { pacer_.interrupt(); }

  void cut() override {
    snd_pcm_drop(pcm_);
    pacer_.clearInterrupt();
  }

 private:
  // A failed write loses its samples; the wall clock keeps the timing.
  void write(const int16_t* samples, size_t count) {
    for (int attempt = 0; count > 0 && attempt < 3; ++attempt) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples, count);
      if (written < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return;
        continue;
      }
      samples += written;
      count -= static_cast<size_t>(written);
    }
  }

  snd_pcm_t* pcm_;
  TonePacer pacer_;
  std::array<int16_t, kChunkSamples> chunk_{};
};

bool setUp(snd_pcm_t* pcm) {
  if (snd_pcm_nonblock(pcm, 0) < 0) return false;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kAlsaSampleRate, 1,
                         kDeviceBufferMicroseconds) < 0)
    return false;
  // Start playing with the first chunk instead of waiting for a full buffer,
  // which paced writes would never fill.
  snd_pcm_sw_params_t* software = nullptr;
  snd_pcm_sw_params_alloca(&software);
  if (snd_pcm_sw_params_current(pcm, software) < 0) return false;
  if (snd_pcm_sw_params_set_start_threshold(pcm, software, kChunkSamples) < 0) return false;
  return snd_pcm_sw_params(pcm, software) >= 0;
}

}  // namespace

std::unique_ptr<ToneOutput> openAlsaToneOutput(const char* name) {
  snd_lib_error_set_handler(&ignoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  // Non-blocking open: a device held by another program must not hang the start-up.
  if (snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (!setUp(pcm)) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaToneOutput>(pcm);
}
