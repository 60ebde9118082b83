#pragma once
// AnimatorOverrideSet: replacement clips for an animator, by the name of the clip they replace.
// A customer switches to the set of the equipment it uses, so the same state graph plays that
// equipment's own activity clips.
#include <map>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"

class AnimatorOverrideSet {
 public:
  explicit AnimatorOverrideSet(std::string name = {}) : name(std::move(name)) {}

  AnimatorOverrideSet& Replace(const std::string& originalClip, ClipPtr replacement);
  // The clip to play in place of the original (the original when the set does not replace it).
  ClipPtr Resolve(const ClipPtr& original) const;

  std::string name;
  std::map<std::string, ClipPtr> replacements;
};

using OverrideSetPtr = std::shared_ptr<const AnimatorOverrideSet>;
