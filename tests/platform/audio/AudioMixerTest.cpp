#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/scene/Engine.h"
#include "support/TempAssets.h"

namespace {

using Platform::AudioClip;
using Platform::AudioMixer;

AudioClip Constant(const std::string& name, int16_t value, std::size_t count) {
  AudioClip clip;
  clip.name = name;
  clip.samples.assign(count, value);
  return clip;
}

std::vector<int16_t> Mix(AudioMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<std::size_t>(frames), 1234);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, SumsVoicesAtTheirVolumeClampsTheSumAndFreesAVoiceWhenItsClipEnds) {
  const AudioClip loud = Constant("loud", 30000, 4);
  const AudioClip quiet = Constant("quiet", 1000, 2);
  AudioMixer mixer;
  mixer.Play(loud);
  mixer.Play(loud);
  mixer.Play(quiet, 0.5f);
  EXPECT_EQ(mixer.playingVoices(), 3);
  const std::vector<int16_t> out = Mix(mixer, 6);
  // 30000 + 30000 + 500 clamps; then the quiet clip ends; then both loud ones; then silence.
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, 32767, 32767, 0, 0}));
  EXPECT_EQ(mixer.playingVoices(), 0);
}

TEST(AudioMixer, PitchIsThePlaybackRate) {
  AudioClip ramp;
  ramp.name = "ramp";
  for (int16_t i = 0; i < 8; ++i) ramp.samples.push_back(static_cast<int16_t>(i * 100));
  AudioMixer mixer;
  mixer.Play(ramp, 1, 2);
  EXPECT_EQ(Mix(mixer, 5), (std::vector<int16_t>{0, 200, 400, 600, 0}));
}

TEST(AudioMixer, AFullMixerGivesTheOldestVoiceToTheNewClip) {
  const AudioClip first = Constant("first", 1, 100);
  const AudioClip other = Constant("other", 10, 100);
  const AudioClip newest = Constant("newest", 1000, 100);
  AudioMixer mixer;
  mixer.Play(first);
  for (int i = 1; i < AudioMixer::kVoices; ++i) mixer.Play(other);
  mixer.Play(newest);
  EXPECT_EQ(mixer.playingVoices(), AudioMixer::kVoices);
  // The first clip's voice went to the newest: 15 others and the newest, no first.
  EXPECT_EQ(Mix(mixer, 1).front(), 10 * (AudioMixer::kVoices - 1) + 1000);
}

TEST(AudioMixer, MusicLoopsUnderTheClipsAndMutingSilencesEverythingAtOnce) {
  AudioClip music;
  music.name = "music";
  music.samples = {1, 2, 3};
  const AudioClip hit = Constant("hit", 100, 10);
  AudioMixer mixer;
  mixer.PlayMusic(&music, 1);
  mixer.Play(hit);
  EXPECT_EQ(Mix(mixer, 4), (std::vector<int16_t>{101, 102, 103, 101}));
  mixer.SetMuted(true);
  EXPECT_EQ(mixer.playingVoices(), 0) << "muting ends the clips playing";
  mixer.Play(hit);
  EXPECT_EQ(mixer.playingVoices(), 0) << "a muted mixer starts nothing";
  EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
  mixer.SetMuted(false);
  // The music went on underneath: it had played 1 2 3 1, then 2 3 silently.
  EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{1, 2}));
}

// A device nobody hears skips the mixing but must leave every voice where mixing would have:
// clips that end exactly at, just before or just after a skip's last sample, slow and fast pitches,
// and music wrapping inside a skip or not.
TEST(AudioMixer, SkippingSamplesLeavesTheVoicesAndTheMusicWhereMixingThemWould) {
  AudioClip ramp;
  ramp.name = "ramp";
  for (int16_t i = 1; i <= 9; ++i) ramp.samples.push_back(i);
  AudioClip music;
  music.name = "music";
  music.samples = {100, 200, 300, 400, 500};
  const struct {
    float pitch;
    std::vector<int> chunks;
  } cases[] = {{1, {9}}, {1, {8}}, {1, {10}}, {1, {3, 3, 2}}, {0.25f, {20, 7}}, {2, {4}}, {2, {5}}, {4, {1, 2}}, {1.5f, {6}}};
  for (const auto& c : cases) {
    AudioMixer mixed, skipped;
    for (AudioMixer* mixer : {&mixed, &skipped}) {
      mixer->PlayMusic(&music, 1);
      mixer->Play(ramp, 1, c.pitch);
      mixer->Play(ramp, 0.5f, 1);
    }
    for (int frames : c.chunks) {
      Mix(mixed, frames);
      skipped.Skip(frames);
    }
    EXPECT_EQ(skipped.playingVoices(), mixed.playingVoices()) << "pitch " << c.pitch << ", first chunk " << c.chunks[0];
    EXPECT_EQ(Mix(skipped, 12), Mix(mixed, 12)) << "pitch " << c.pitch << ", first chunk " << c.chunks[0];
  }
}

// A mono 16-bit PCM WAV at `rate` holding `samples`.
std::string Wav(int rate, const std::vector<int16_t>& samples) {
  std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Appended piece by piece: GCC 12 takes a literal plus a temporary string for an overlapping copy
  // when optimising.
  std::string wav = "RIFF";
  wav += u32(static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  wav += u32(16);
  wav += u16(1);  // PCM
  wav += u16(1);  // mono
  wav += u32(static_cast<uint32_t>(rate));
  wav += u32(static_cast<uint32_t>(rate * 2));
  wav += u16(2);
  wav += u16(16);
  wav += "data";
  wav += u32(static_cast<uint32_t>(data.size()));
  wav += data;
  return wav;
}

TEST(AudioSystem, PlaysTheSoundsFolderByNameOnceUnmutedAndRefusesABrokenFileByName) {
  TestSupport::TempAssets assets;
  assets.Write("sounds/tap.wav", Wav(Platform::AudioFormat::kRate, std::vector<int16_t>(441, 500)));
  // Converted on load: half the rate, twice the samples.
  assets.Write("sounds/low.wav", Wav(Platform::AudioFormat::kRate / 2, std::vector<int16_t>(100, 500)));
  assets.Write("sounds/broken.wav", "RIFF not really");
  Platform::EngineSettings settings;
  settings.assetsRoot = assets.root();
  Platform::Engine engine(std::move(settings));
  auto& audio = engine.AddSubsystem<Platform::AudioSystem>(engine);
  auto recording = std::make_unique<Platform::RecordingAudioDevice>();
  Platform::RecordingAudioDevice& device = *recording;
  audio.SetDevice(std::move(recording));

  ASSERT_EQ(audio.clips().size(), 2u) << "the broken file is left out";
  ASSERT_NE(audio.Find("low"), nullptr);
  EXPECT_NEAR(static_cast<double>(audio.Find("low")->samples.size()), 200.0, 4.0);
  EXPECT_TRUE(audio.muted()) << "nothing is heard before the game reads the sound setting";
  EXPECT_FALSE(audio.Play("tap"));
  audio.SetMuted(false);
  EXPECT_TRUE(audio.Play("tap"));
  EXPECT_FALSE(audio.Play("missing"));
  EXPECT_TRUE(audio.Play("low"));
  EXPECT_EQ(device.played(), (std::vector<std::string>{"tap", "low"}));
  // The device mixes as frames pass: the 20 ms tap is over after a frame of 1/30 s.
  EXPECT_EQ(audio.mixer().playingVoices(), 2);
  device.Advance(1.0 / 30);
  EXPECT_EQ(audio.mixer().playingVoices(), 0);
}

}  // namespace
