#pragma once
// GdprPopup: the consent window: a dimmed screen with a panel that explains what advertising
// consent means and one button, accept. It lives on a persistent object, inactive until shown.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Button;

class GdprPopup : public Component {
 public:
  // The one popup, built on first use.
  static GdprPopup* getInstance();
  void ShowPopup();
  // Bound to the accept button: the ad SDK hears of the consent, the store keeps it, the window goes.
  void ClickAccept();
  bool IsShowing() const;
  Button* AcceptButton() const { return m_Accept; }

  static inline GdprPopup* instance = nullptr;
  static void Reset() { instance = nullptr; }

 protected:
  void OnDestroyed() override;

 private:
  Button* m_Accept = nullptr;
  Subscription m_Click;
};
