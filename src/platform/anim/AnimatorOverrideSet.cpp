/*
 * Stores replacement clips by the original's name; a null original, an unlisted name or a null
 * replacement gives back the original.
 */
#include "platform/anim/AnimatorOverrideSet.h"

AnimatorOverrideSet& AnimatorOverrideSet::Replace(const std::string& originalClip, ClipPtr replacement) {
  replacements[originalClip] = std::move(replacement);
  return *this;
}

ClipPtr AnimatorOverrideSet::Resolve(const ClipPtr& original) const {
  if (!original) return original;
  auto it = replacements.find(original->name);
  return it != replacements.end() && it->second ? it->second : original;
}
