// The PC speaker through SDL audio: a square wave at the speaker's tone. The
// device opens at the first tone (so a program that never sounds never pays
// for it) and closes after a few seconds of silence (so an idle window keeps
// no sound stream running). Owns the audio device and the tone the audio
// thread plays.
#include <atomic>

#include "platform/bios.h"
#include "platform/host/window_parts.h"

namespace {

constexpr int TONE_RATE_HZ = 44100;
constexpr int16_t TONE_AMPLITUDE = 4000;
// Silence after which the device is closed again.
constexpr uint64_t AUDIO_LINGER_MS = 3000;

struct WindowAudio {
  SDL_AudioDeviceID device = 0;      // 0 while closed
  bool unavailable = false;          // no audio device opens: tones are skipped
  unsigned playing_hz = 0;           // the tone last handed to the audio thread
  uint64_t silent_since_ms = 0;      // when the tone last stopped
  std::atomic<unsigned> tone_hz{0};  // read by the audio thread
  uint32_t phase = 0;                // position in the wave, in samples x tone_hz (audio thread)
};

WindowAudio audio;

// The audio thread: half a period high, half low.
void fill_square_wave(void*, Uint8* stream, int length_bytes) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  int count = length_bytes / 2;
  unsigned hz = audio.tone_hz.load(std::memory_order_relaxed);
  for (int i = 0; i < count; i++) {
    if (hz == 0) {
      samples[i] = 0;
      continue;
    }
    audio.phase = (audio.phase + hz) % TONE_RATE_HZ;
    samples[i] = audio.phase < TONE_RATE_HZ / 2 ? TONE_AMPLITUDE : static_cast<int16_t>(-TONE_AMPLITUDE);
  }
}

bool audio_open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = TONE_RATE_HZ;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = fill_square_wave;
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (audio.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

void window_audio_follow_speaker(uint64_t now_ms) {
  unsigned hz = bios_speaker_hz();
  if (hz != audio.playing_hz) {
    if (hz != 0 && audio.device == 0 && !audio.unavailable && !audio_open()) audio.unavailable = true;
    audio.playing_hz = hz;
    audio.silent_since_ms = now_ms;
    if (audio.device != 0) {
      audio.tone_hz.store(hz, std::memory_order_relaxed);
      SDL_PauseAudioDevice(audio.device, hz == 0 ? 1 : 0);
    }
  }
  if (audio.device != 0 && hz == 0 && now_ms - audio.silent_since_ms >= AUDIO_LINGER_MS) window_audio_close();
}

void window_audio_close() {
  if (audio.device == 0) return;
  SDL_CloseAudioDevice(audio.device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio.device = 0;
}
