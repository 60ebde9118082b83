/*
 * Overwrites an interface image's shape and tint with the stored pair.
 */
#include "staff/UiSprite.h"

#include "platform/ui/Widgets.h"

void UiSprite::ApplyTo(Image& image) const {
  image.sprite = sprite;
  image.color = color;
}
