#pragma once
// Tweens: the engine's tween service. One per engine, stepped once a frame in FramePhase::Tweens
// (after routines, before animators). It has no window or clock of its own, so it runs headless.
//
// The factories below make a tween and start it with the current service; tweens on a transform
// are keyed by its scene object, widget tweens by their component, so Kill(target) finds them.
//
//   Tweens::Jump(money.GetTransform(), slot, 2, 1, 0.6f)->SetEase(Ease::InOutQuad);
//   auto seq = Tweens::NewSequence();
//   seq->Append(Tweens::Scale(t, glm::vec3(1.1f), 0.2f))->AppendInterval(0.5f)->AppendCallback(f);
//   Tweens::Kill(t);                 // every tween of that object, no completion
//   Tweens::KillById(1111, true);    // by id, jumping to the goal and completing
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/core/Event.h"

class Engine;
class Transform;
class SceneObject;
class Component;
class CanvasGroup;
class Image;
class Text;

// Fast turns the shortest way; Beyond360 turns through the Euler angles as given, so a goal of
// (0, 720, 0) spins twice.
enum class RotateMode { Fast, Beyond360 };

class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The service of the running engine; nullptr before one is made.
  static Tweens* Current() { return s_Current; }

  // Transform tweens (world, or local with the Local... forms).
  static TweenPtr Move(Transform& t, glm::vec3 to, float duration);
  static TweenPtr LocalMove(Transform& t, glm::vec3 to, float duration);
  static TweenPtr MoveY(Transform& t, float to, float duration);
  static TweenPtr LocalMoveY(Transform& t, float to, float duration);
  // Hops to the goal: height above the straight line at the top of each hop, numJumps hops.
  static TweenPtr Jump(Transform& t, glm::vec3 to, float height, int numJumps, float duration);
  static TweenPtr LocalJump(Transform& t, glm::vec3 to, float height, int numJumps, float duration);
  static TweenPtr Scale(Transform& t, glm::vec3 to, float duration);
  static TweenPtr Scale(Transform& t, float to, float duration);
  static TweenPtr Rotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static TweenPtr LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
  static TweenPtr Rotate(Transform& t, glm::quat to, float duration);

  // Widget tweens.
  static TweenPtr Fade(CanvasGroup& group, float to, float duration);
  static TweenPtr Fade(Image& image, float to, float duration);
  static TweenPtr Color(Image& image, glm::vec4 to, float duration);
  static TweenPtr Color(Text& text, glm::vec4 to, float duration);
  static TweenPtr FillAmount(Image& image, float to, float duration);

  // Any value through a getter and a setter (materials, mixer parameters). The getter is read when
  // the tween starts.
  static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static TweenPtr To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                     float duration);
  static TweenPtr To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                     float duration);
  // Calls the action after a delay; unscaledTime makes the delay real time.
  static TweenPtr DelayedCall(float seconds, std::function<void()> action, bool unscaledTime = false);
  static SequencePtr NewSequence();

  // Kills the running tweens of a target (the scene object of a transform, or a component).
  static int Kill(const Transform& t, bool complete = false);
  static int Kill(const SceneObject& o, bool complete = false);
  static int Kill(const Component& c, bool complete = false);
  static int Kill(const void* key, bool complete = false);
  static int KillById(int id, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* key);
  static bool IsTweening(const Transform& t);

  // Starts a tween made elsewhere (a custom Tween); the factories call this.
  TweenPtr Add(TweenPtr tween);
  // One frame: advances every running tween by the frame time (scaled or unscaled).
  void Step();
  size_t RunningCount() const;

  // Whether anyone sees the cosmetic tweens (Tween::SetCosmetic): a run that draws nothing (the
  // autopilot's sims) switches them off, and they then stand still until it ends. A cosmetic tween
  // whose target goes still ends as any other.
  static void SetCosmeticShown(bool shown) { s_CosmeticShown = shown; }
  static bool CosmeticShown() { return s_CosmeticShown; }

 private:
  static Tweens& Need();
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  static inline Tweens* s_Current = nullptr;
  static inline bool s_CosmeticShown = true;
  Tweens* m_Previous;
  std::vector<TweenPtr> m_Running;
  Subscription m_Hook;
};
