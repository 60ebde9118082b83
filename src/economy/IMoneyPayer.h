#pragma once
// IMoneyPayer: what a bundle of money tells the pile or tip spot that laid it out, once the player
// has picked it up. The customers' payment piles implement it.
class Money;

class IMoneyPayer {
 public:
  virtual ~IMoneyPayer() = default;
  virtual void RemoveFromList(Money& money) = 0;
};
