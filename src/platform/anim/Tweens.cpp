/*
 * Makes tweens and steps the running ones once a frame. A factory wraps reading and writing a
 * value in a tween, ties it to its target where it has one, and adds it to the list of the current
 * service. Step advances that list and then drops the tweens that are done or have gone into a
 * sequence. The kill functions search the same list but only end what they find, leaving the
 * removal to Step. Without a current service the factories throw, while the kill functions and
 * IsTweening return 0 or false.
 */
#include "platform/anim/Tweens.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"

namespace {
// p is not clamped, so an ease that overshoots carries the value past its goal: from 0 to 10, p =
// 1.1 gives 11.
template <class T>
T Lerp(const T& a, const T& b, float p) {
  return a + (b - a) * p;
}

// Keys a transform tween by its scene object, which is also what ends it when destroyed.
TweenPtr OnTransform(Transform& t, TweenPtr tween) {
  SceneObject& o = t.Owner();
  tween->SetTarget(&o, Ref<Tracked>(static_cast<Tracked*>(&o)));
  return tween;
}

// Keys a widget tween by the component, not by its scene object, so killing by transform or scene
// object does not find it.
TweenPtr OnComponent(Component& c, TweenPtr tween) {
  tween->SetTarget(&c, Ref<Tracked>(static_cast<Tracked*>(&c)));
  return tween;
}

// A value tween keeps its start and goal inline and reaches the value through plain callables,
// which keeps a frame of many tweens cheap.
template <class T, class Get, class Set>
class ValueTweenOf final : public Tween {
 public:
  // The base callables stay empty because CaptureStart and ApplyEased are both overridden here;
  // with only one overridden, the other half would do nothing.
  ValueTweenOf(float duration, Get get, Set set, T to)
      : Tween(duration, nullptr, nullptr), m_Get(std::move(get)), m_Set(std::move(set)), m_To(to) {}

 protected:
  void CaptureStart() override {
    // Runs when the delay is over, not at construction, so m_From holds whatever the value is by
    // then.
    Engine::Guard([&] { m_From = m_Get(); });
  }
  void ApplyEased(float p) override {
    Engine::Guard([&] { m_Set(Lerp(m_From, m_To, p)); });
  }

 private:
  Get m_Get;
  Set m_Set;
  T m_From{};
  T m_To;
};

// Get and Set are deduced, so a pair of lambdas is stored as it is, without a std::function around
// each.
template <class T, class Get, class Set>
TweenPtr ValueTween(Get get, Set set, T to, float duration) {
  return std::make_shared<ValueTweenOf<T, Get, Set>>(duration, std::move(get), std::move(set), to);
}

TweenPtr JumpTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                   float height, int numJumps, float duration) {
  // Shared by the two callables below: the first writes the start value, the second reads it at
  // each step.
  auto from = std::make_shared<glm::vec3>();
  const int hops = numJumps < 1 ? 1 : numJumps;
  return std::make_shared<Tween>(duration, [get, from] { *from = get(); },
                                 [set, from, to, height, hops](float p) {
                                   glm::vec3 v = Lerp(*from, to, p);
                                   // No arc at the ends or beyond them, where an overshooting ease
                                   // can take p; the value then lies on the straight line.
                                   if (p > 0 && p < 1) {
                                     // 4 * s * (1 - s) is 0 at both ends of a hop and 1 in its
                                     // middle. With 2 hops and height 3, p = 0.25 gives h = 0.5, s
                                     // = 0.5 and a rise of 3; p = 0.5 gives h = 1, s = 0 and no
                                     // rise.
                                     const float h = p * hops;
                                     const float s = h - std::floor(h);  // progress within this hop
                                     v.y += height * 4 * s * (1 - s);
                                   }
                                   set(v);
                                 });
}
}  // namespace

// The new service becomes the current one and remembers the one it replaces, so that the
// destructor can put it back.
Tweens::Tweens(Engine& engine) : m_Previous(s_Current) {
  s_Current = this;
  m_Hook = engine.AddPhaseHook(FramePhase::Tweens, [this] { Step(); });
}

Tweens::~Tweens() {
  // A service that has been replaced in the meantime leaves the newer one in place.
  if (s_Current == this) s_Current = m_Previous;
}

Tweens& Tweens::Need() {
  if (!s_Current) throw std::logic_error("No tween service: make a Tweens for the engine first.");
  return *s_Current;
}

TweenPtr Tweens::Add(TweenPtr tween) {
  m_Running.push_back(tween);
  return tween;
}

void Tweens::Step() {
  const double scaled = Time::DeltaTime();
  const double unscaled = Time::UnscaledDeltaTime();
  // Tweens started by an action during this step wait for the next frame.
  const size_t count = m_Running.size();
  // Set when some tween can leave the list, so a frame in which nothing ends skips the sweep.
  bool finished = false;
  for (size_t i = 0; i < count; ++i) {
    // The list keeps the tween alive until the sweep below, even if an action adds to the list.
    Tween* t = m_Running[i].get();
    // A tween that went into a sequence after it was added is still listed; it is passed over here
    // and removed by the sweep.
    if (!t->IsDone() && !t->InSequence()) {
      // Unseen, a cosmetic tween only looks whether its target is still there.
      if (t->IsCosmetic() && !s_CosmeticShown) {
        // Advance ends a tween whose target is gone, without its completion action. While hidden,
        // a cosmetic tween's elapsed time stands still too, so it goes on from the same point when
        // shown again.
        if (t->TargetGone()) t->Advance(0);
      } else {
        t->Advance(t->UsesUnscaledTime() ? unscaled : scaled);
      }
    }
    finished = finished || t->IsDone() || t->InSequence();
  }
  if (finished) std::erase_if(m_Running, [](const TweenPtr& t) { return t->IsDone() || t->InSequence(); });
}

size_t Tweens::RunningCount() const {
  size_t n = 0;
  // Ended tweens stay in the list until the next sweep, so the list's size would be too high.
  // Paused tweens are counted.
  for (auto& t : m_Running) n += !t->IsDone() && !t->InSequence();
  return n;
}

TweenPtr Tweens::Move(Transform& t, glm::vec3 to, float duration) {
  // The callables keep a bare pointer. The life set by OnTransform ends the tween once the scene
  // object is destroyed, and Advance and Kill check it before they touch the value.
  auto* tr = &t;
  return Need().Add(OnTransform(t, ValueTween<glm::vec3>([tr] { return tr->Position(); },
                                                         [tr](glm::vec3 v) { tr->SetPosition(v); }, to,
                                                         duration)));
}

TweenPtr Tweens::LocalMove(Transform& t, glm::vec3 to, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, ValueTween<glm::vec3>([tr] { return tr->LocalPosition(); },
                                                         [tr](glm::vec3 v) { tr->SetLocalPosition(v); }, to,
                                                         duration)));
}

TweenPtr Tweens::MoveY(Transform& t, float to, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, ValueTween<float>([tr] { return tr->Position().y; },
                                                     [tr](float y) {
                                                       // Reads the position anew at each step and changes
                                                       // only y, so other tweens can drive x and z at the
                                                       // same time.
                                                       glm::vec3 p = tr->Position();
                                                       p.y = y;
                                                       tr->SetPosition(p);
                                                     },
                                                     to, duration)));
}

TweenPtr Tweens::LocalMoveY(Transform& t, float to, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, ValueTween<float>([tr] { return tr->LocalPosition().y; },
                                                     [tr](float y) {
                                                       glm::vec3 p = tr->LocalPosition();
                                                       p.y = y;
                                                       tr->SetLocalPosition(p);
                                                     },
                                                     to, duration)));
}

// The duration covers all hops together: 2 jumps in 0.6 seconds take 0.3 seconds each under an
// even ease.
TweenPtr Tweens::Jump(Transform& t, glm::vec3 to, float height, int numJumps, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, JumpTween([tr] { return tr->Position(); },
                                             [tr](glm::vec3 v) { tr->SetPosition(v); }, to, height, numJumps,
                                             duration)));
}

TweenPtr Tweens::LocalJump(Transform& t, glm::vec3 to, float height, int numJumps, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, JumpTween([tr] { return tr->LocalPosition(); },
                                             [tr](glm::vec3 v) { tr->SetLocalPosition(v); }, to, height,
                                             numJumps, duration)));
}

TweenPtr Tweens::Scale(Transform& t, glm::vec3 to, float duration) {
  auto* tr = &t;
  return Need().Add(OnTransform(t, ValueTween<glm::vec3>([tr] { return tr->LocalScale(); },
                                                         [tr](glm::vec3 v) { tr->SetLocalScale(v); }, to,
                                                         duration)));
}

TweenPtr Tweens::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

namespace {
// Builds the tween without starting it; the callers set its target and add it to the service.
TweenPtr RotateTween(Transform* tr, glm::vec3 euler, float duration, RotateMode mode, bool local) {
  // The angles are blended as plain numbers, which keeps whole turns: from y = 0 to 720, p = 0.25
  // stands at 180 and p = 0.5 at 360. A quaternion goal would lose them, since 720 and 0 degrees
  // are the same orientation.
  if (mode == RotateMode::Beyond360) {
    auto from = std::make_shared<glm::vec3>();
    return std::make_shared<Tween>(
        duration, [tr, from, local] { *from = local ? tr->LocalEulerAngles() : tr->EulerAngles(); },
        [tr, from, euler, local](float p) {
          const glm::vec3 e = Lerp(*from, euler, p);
          if (local)
            tr->SetLocalEulerAngles(e);
          else
            tr->SetEulerAngles(e);
        });
  }
  // The goal is fixed when the tween is made; the start rotation is read only when it begins to
  // play.
  const glm::quat goal = Transform::FromEuler(euler);
  auto from = std::make_shared<glm::quat>();
  return std::make_shared<Tween>(
      duration, [tr, from, local] { *from = local ? tr->LocalRotation() : tr->Rotation(); },
      [tr, from, goal, local](float p) {
        // slerp takes the shorter arc; eases that overshoot extrapolate along the same arc.
        const glm::quat q = PortableMath::Slerp(*from, goal, p);
        if (local)
          tr->SetLocalRotation(q);
        else
          tr->SetRotation(q);
      });
}
}  // namespace

TweenPtr Tweens::Rotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  return Need().Add(OnTransform(t, RotateTween(&t, eulerDegrees, duration, mode, false)));
}

TweenPtr Tweens::LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  return Need().Add(OnTransform(t, RotateTween(&t, eulerDegrees, duration, mode, true)));
}

// The goal is an orientation, not angles, so there are no extra turns to keep and no RotateMode to
// choose.
TweenPtr Tweens::Rotate(Transform& t, glm::quat to, float duration) {
  auto* tr = &t;
  auto from = std::make_shared<glm::quat>();
  auto tween = std::make_shared<Tween>(duration, [tr, from] { *from = tr->Rotation(); },
                                       [tr, from, to](float p) { tr->SetRotation(PortableMath::Slerp(*from, to, p)); });
  return Need().Add(OnTransform(t, tween));
}

TweenPtr Tweens::Fade(CanvasGroup& group, float to, float duration) {
  auto* g = &group;
  return Need().Add(OnComponent(
      group, ValueTween<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration)));
}

TweenPtr Tweens::Fade(Image& image, float to, float duration) {
  auto* i = &image;
  // Changes alpha alone, so the image's other colour channels can be set while the fade runs.
  return Need().Add(OnComponent(
      image, ValueTween<float>([i] { return i->color.a; }, [i](float a) { i->color.a = a; }, to, duration)));
}

// Writes alpha along with the colour. If a Fade of the same image runs beside it, both set alpha,
// and the one later in the list decides what that frame shows.
TweenPtr Tweens::Color(Image& image, glm::vec4 to, float duration) {
  auto* i = &image;
  return Need().Add(OnComponent(
      image, ValueTween<glm::vec4>([i] { return i->color; }, [i](glm::vec4 c) { i->color = c; }, to, duration)));
}

TweenPtr Tweens::Color(Text& text, glm::vec4 to, float duration) {
  auto* x = &text;
  return Need().Add(OnComponent(
      text, ValueTween<glm::vec4>([x] { return x->color; }, [x](glm::vec4 c) { x->color = c; }, to, duration)));
}

TweenPtr Tweens::FillAmount(Image& image, float to, float duration) {
  auto* i = &image;
  return Need().Add(OnComponent(
      image, ValueTween<float>([i] { return i->fillAmount; }, [i](float f) { i->SetFill(f); }, to, duration)));
}

// No target is set on these tweens, so Kill(target) does not find them, and they do not end when
// something the callables refer to is destroyed. A caller who needs either chains SetTarget on the
// result.
TweenPtr Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Need().Add(ValueTween<float>(std::move(get), std::move(set), to, duration));
}

TweenPtr Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                    float duration) {
  return Need().Add(ValueTween<glm::vec3>(std::move(get), std::move(set), to, duration));
}

TweenPtr Tweens::To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                    float duration) {
  return Need().Add(ValueTween<glm::vec4>(std::move(get), std::move(set), to, duration));
}

TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> action, bool unscaledTime) {
  // A tween of no length and no value: once the delay is over, Goto finds its single play finished
  // and completes it, which runs the action. Even a delay of 0 waits for a Step. Killing it
  // without completion cancels the call; killing it with completion runs the action at once.
  auto tween = std::make_shared<Tween>(0, nullptr, nullptr);
  tween->SetDelay(seconds)->SetUpdate(unscaledTime)->OnComplete(std::move(action));
  return Need().Add(tween);
}

SequencePtr Tweens::NewSequence() {
  auto s = std::make_shared<Sequence>();
  // Listed like any other tween, so the service steps the sequence, and the sequence drives its
  // members.
  Need().Add(s);
  return s;
}

template <class Pred>
int Tweens::KillWhere(Pred pred, bool complete) {
  // Collect first: completion actions may start or kill other tweens.
  std::vector<TweenPtr> hit;
  for (auto& t : m_Running)
    if (!t->IsDone() && !t->InSequence() && pred(*t)) hit.push_back(t);
  // hit also keeps each tween alive while the actions run. One that an earlier action has already
  // ended is still counted, though Kill then does nothing to it.
  for (auto& t : hit) t->Kill(complete);
  return static_cast<int>(hit.size());
}

// Uses the owner because transform tweens are keyed by it; moves, scales and rotations of the
// object all end together.
int Tweens::Kill(const Transform& t, bool complete) { return Kill(static_cast<const void*>(&t.Owner()), complete); }
int Tweens::Kill(const SceneObject& o, bool complete) { return Kill(static_cast<const void*>(&o), complete); }
int Tweens::Kill(const Component& c, bool complete) { return Kill(static_cast<const void*>(&c), complete); }

int Tweens::Kill(const void* key, bool complete) {
  // A tween without a target has a null key, so a null search would match every such tween.
  if (!s_Current || !key) return 0;
  return s_Current->KillWhere([key](const Tween& t) { return t.TargetKey() == key; }, complete);
}

int Tweens::KillById(int id, bool complete) {
  if (!s_Current) return 0;
  // 0 is the id of a tween that was never given one, so it cannot be used to find tweens.
  if (id == 0) return 0;
  return s_Current->KillWhere([id](const Tween& t) { return t.IntId() == id; }, complete);
}

int Tweens::KillById(const std::string& id, bool complete) {
  if (!s_Current) return 0;
  // Likewise, an empty text is what a tween without a text id holds.
  if (id.empty()) return 0;
  return s_Current->KillWhere([&id](const Tween& t) { return t.StringId() == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  if (!s_Current) return 0;
  // Tweens started by completion actions during this call survive it, because KillWhere has made
  // its selection by then.
  return s_Current->KillWhere([](const Tween&) { return true; }, complete);
}

// Paused tweens count, but sequence members do not: an object moved only by a sequence is not
// reported.
bool Tweens::IsTweening(const void* key) {
  if (!s_Current) return false;
  for (auto& t : s_Current->m_Running)
    if (!t->IsDone() && !t->InSequence() && t->TargetKey() == key) return true;
  return false;
}

bool Tweens::IsTweening(const Transform& t) { return IsTweening(static_cast<const void*>(&t.Owner())); }
