/*
 * Kills the tweens on the object's own transform when it is disabled.
 */
#include "economy/OnDestroyMoney.h"

#include "platform/anim/Tweens.h"

void OnDestroyMoney::OnDisabled() { Tweens::Kill(GetTransform()); }
