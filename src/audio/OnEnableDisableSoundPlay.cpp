/*
 * Hands the enable and disable callbacks to Sounds::Play, which skips an unset sound.
 */
#include "audio/OnEnableDisableSoundPlay.h"

#include "audio/Sounds.h"

void OnEnableDisableSoundPlay::OnEnabled() { Sounds::Play(onEnableSound); }
void OnEnableDisableSoundPlay::OnDisabled() { Sounds::Play(onDisableSound); }
