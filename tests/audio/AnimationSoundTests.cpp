/*
 * Drives sound effects along the path from an animation clip's timed events to the audio sources
 * and checks which sources end up playing. One fixture builds a character whose clip carries the
 * events, runs the scene past the last of them and leaves the flat and 3D sources to be counted.
 * The other creates the run's audio objects, checks that no slot of the sound bank is empty and
 * measures that a played effect reaches the rendered output.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "audio/AnimationSound.h"
#include "audio/AudioAssets.h"
#include "audio/SoundFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace {

// A character whose one clip calls the sound events at given moments.
class AnimationSoundTest : public SoundFixture {
 protected:
  // Events stand 0.1 s apart, and the run ends half a step after the last one: three events fall
  // at 0.1, 0.2 and 0.3 s, and 0.35 s are run.
  void Play(std::vector<std::pair<std::string, std::string>> events) {
    auto clip = std::make_shared<AnimationClip>("Walk", 1.0f, false);
    float at = 0.1f;
    for (auto& [function, effect] : events) {
      clip->Event(at, function, effect);
      at += 0.1f;
    }
    auto graph = std::make_shared<AnimatorController>();
    graph->AddState("Walk", clip);
    SceneObject& o = scene->CreateObject("Customer");
    o.GetTransform().SetPosition({3, 0, 4});
    o.AddComponent<Animator>().SetController(graph);
    sound = &o.AddComponent<AnimationSound>();
    sound->footstepSound = footstep;
    engine.Place(o);
    Seconds(0.1 * double(events.size()) + 0.05);
  }
  std::shared_ptr<SoundEffect> footstep = Effect();
  AnimationSound* sound = nullptr;
};

TEST_F(AnimationSoundTest, ClipEventsPlayTheEffectTheyNameFlatOrAtTheCharacter) {
  manager->sfx->doorOpen = Effect();
  Play({{"Sfx3D", "doorOpen"}, {"Sfx", ""}, {"PlaySoundEffect", "footstepSound"}});
  ASSERT_EQ(manager->audioSources3D.size(), 1u);
  EXPECT_TRUE(manager->audioSources3D[0]->IsPlaying());
  EXPECT_EQ(manager->audioSources3D[0]->Object().GetTransform().Position(), glm::vec3(3, 0, 4));
  EXPECT_EQ(Playing(manager->audioSources), 2);  // the footstep twice
}

TEST_F(AnimationSoundTest, AnEventNamingNoEffectOrAnEmptySlotPlaysNothingAndIsNoError) {
  // Play hands this pointer to the component, so it has to be cleared before the call.
  footstep = nullptr;
  Play({{"Sfx", "noSuchSlot"}, {"Sfx3D", "doorClose"}, {"PlaySoundEffect3D", ""}});
  EXPECT_EQ(Playing(manager->audioSources), 0);
  EXPECT_EQ(Playing(manager->audioSources3D), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// The run's audio objects, as the game's start-up makes them on a machine without a sound device.
class AudioObjectsTest : public AudioFixture {
 protected:
  // The bank is global, so it is dropped here to keep it out of the next test.
  ~AudioObjectsTest() override { The::Sounds.reset(); }
};

struct CountSlots {
  int set = 0, total = 0;
  template <class T>
  void operator()(const char*, T& field) {
    if constexpr (std::is_same_v<T, Sounds::Slot>) {
      ++total;
      set += field != nullptr;
    }
  }
};

TEST_F(AudioObjectsTest, AHeadlessRunGetsTheWholeBankAndItsEffectsAreHeard) {
  SceneObject& root = AudioAssets::CreateAudioObjects(*scene);
  engine.Place(root);
  ASSERT_TRUE(The::Sounds);
  CountSlots count;
  The::Sounds->Visit(count);
  EXPECT_EQ(count.total, 19);
  EXPECT_EQ(count.set, 19);
  Seconds(1);  // past the effects' first minimum-delay windows
  Render(4800);
  The::Play(&Sounds::uiCount);
  Frames(1);
  const std::vector<float> heard = Render(9600);
  EXPECT_GT(Rms(heard, 0, 9600), 0.001);
}

}  // namespace
