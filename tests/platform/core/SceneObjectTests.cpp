// A tree far deeper than any level: its paths are whole, and whether an object is active in the
// hierarchy follows every change above it (the answer is kept, not walked up for each frame).
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

class SceneObjectTest : public EngineFixture {};

TEST_F(SceneObjectTest, ADeepTreeKeepsItsPathsAndItsActiveAnswers) {
  constexpr int kDepth = 20000;
  SceneObject& root = Make("root");
  std::vector<SceneObject*> chain{&root};
  for (int i = 1; i < kDepth; ++i) chain.push_back(&Make("o", chain.back()));
  SceneObject& deepest = *chain.back();
  const std::string path = deepest.Path();
  EXPECT_EQ(path.size(), 4 + 2 * size_t(kDepth - 1));
  EXPECT_EQ(path.substr(0, 7), "root/o/");
  EXPECT_EQ(path.substr(path.size() - 2), "/o");

  SceneObject& middle = *chain[kDepth / 2];
  EXPECT_TRUE(deepest.ActiveInHierarchy());
  root.SetActive(false);
  EXPECT_FALSE(deepest.ActiveInHierarchy());
  EXPECT_FALSE(middle.ActiveInHierarchy());
  middle.SetActive(false);
  root.SetActive(true);
  EXPECT_TRUE(chain[kDepth / 2 - 1]->ActiveInHierarchy());
  EXPECT_FALSE(middle.ActiveInHierarchy());
  EXPECT_FALSE(deepest.ActiveInHierarchy()) << "still under the inactive middle";
  middle.SetActive(true);
  EXPECT_TRUE(deepest.ActiveInHierarchy());

  // Moving a branch under an inactive object, back to the root, and making new objects under it.
  SceneObject& off = Make("off");
  off.SetActive(false);
  chain[100]->SetParent(&off);
  EXPECT_FALSE(deepest.ActiveInHierarchy());
  EXPECT_TRUE(chain[99]->ActiveInHierarchy());
  EXPECT_EQ(deepest.Path().substr(0, 6), "off/o/");
  SceneObject& born = Make("born", &deepest);
  EXPECT_FALSE(born.ActiveInHierarchy()) << "made under an inactive tree";
  chain[100]->SetParent(nullptr);
  EXPECT_TRUE(deepest.ActiveInHierarchy());
  EXPECT_TRUE(born.ActiveInHierarchy());
  EXPECT_EQ(born.Path().substr(0, 2), "o/");
  engine.DestroyNow(*chain[100]);
  engine.DestroyNow(root);
}

TEST_F(SceneObjectTest, AnObjectBeingDestroyedIsNotActiveAndNeitherIsWhatIsUnderIt) {
  SceneObject& p = Make("P");
  SceneObject& c = Make("C", &p);
  bool seenActive = true;
  struct Look : Component {
    bool* seen = nullptr;
    SceneObject* child = nullptr;
    void OnDestroyed() override { *seen = child->ActiveInHierarchy(); }
  };
  auto& look = p.AddComponent<Look>();
  look.seen = &seenActive;
  look.child = &c;
  engine.Place(p);
  engine.DestroyNow(p);
  EXPECT_FALSE(seenActive);
}

}  // namespace
