/*
 * Forwards start and stop to the linked music system, doing nothing without one. On destruction it
 * clears The::Switcher only if that still points here, so a newer switcher stays registered.
 */
#include "audio/MusicSwitcher.h"

#include "audio/DynamicMusicSystem.h"
#include "audio/The.h"

MusicSwitcher::~MusicSwitcher() {
  if (The::Switcher == this) The::Switcher = nullptr;
}

void MusicSwitcher::StartPlayback() {
  if (MusicSystem) MusicSystem->StartPlaybackAllTracks();
}

void MusicSwitcher::StopAndFadeOut() {
  if (MusicSystem) MusicSystem->StopPlaybackAllTracks();
}
