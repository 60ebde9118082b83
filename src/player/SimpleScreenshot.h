#pragma once
// SimpleScreenshot: the developer's screenshot key. F12 (or P, for keyboards whose F12 the desktop
// takes) writes a picture of the game as "Screenshot_" plus the date and time, as a PNG, into a
// "screenshots" folder beside the data folder. A second picture in the same second gets "_2",
// "_3", ... so no shot overwrites another.
#include <ctime>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Input.h"

class SimpleScreenshot : public Component {
 public:
  static constexpr Key kKey = Key::F12;
  static constexpr Key kOtherKey = Key::P;

  // Takes a picture now; false (with a logged reason) when none can be taken.
  bool TakeScreenshot();
  // "Screenshot_2026-12-25_05-40-12.png"; copy 2 and on end in "_2", "_3", ...
  static std::string FileName(const std::tm& when, int copy = 1);
  // The folder the pictures go to: m_Folder, else "screenshots" beside the data folder.
  std::string Folder() const;
  // The first name for `when` that is neither on disk nor already asked for.
  std::string NextPath(const std::tm& when) const;

  std::string m_Folder;  // empty: beside the data folder

  template <class V>
  void Visit(V& v) {
    v("m_Folder", m_Folder);
  }

 protected:
  void OnFrame() override;
};
