/*
 * Registers the listener with the engine on enable and unregisters it on disable and again on
 * destruction.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"

AudioListener::~AudioListener() {
  if (m_Engine) m_Engine->Unregister(*this);
}

void AudioListener::OnEnabled() {
  m_Engine = AudioEngine::Instance();
  if (m_Engine) m_Engine->Register(*this);
}

void AudioListener::OnDisabled() {
  if (m_Engine) m_Engine->Unregister(*this);
}
