#pragma once
// AffordableWaits: the stretches of a game with nothing affordable to buy, from looks at the wallet
// and the prices (the sim looks once a second). A stretch runs from the last look that found
// something affordable to the next one that does. A purchase that takes no time (a worker's step is
// bought at the press of a button) may come and go between two looks: one made since the last look
// ends the stretch that look still counted, there.
#include <vector>

class AffordableWaits {
 public:
  struct Wait {
    double ended, seconds;  // seconds since the start of the game
  };
  static constexpr double kNoted = 30;  // stretches longer than this are kept

  explicit AffordableWaits(double start = 0) : m_Start(start), m_LastAffordable(start), m_LastLook(start) {}
  void Look(double now, bool affordable, bool boughtSinceLastLook);

  double Longest() const { return m_Longest; }
  // Every stretch of over kNoted seconds that has ended, in the order they ended.
  const std::vector<Wait>& Noted() const { return m_Noted; }

 private:
  void End(double at);
  double m_Start, m_LastAffordable, m_LastLook, m_Longest = 0;
  std::vector<Wait> m_Noted;
};
