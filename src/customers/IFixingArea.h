#pragma once
// IFixingArea: the repair spot of a machine. A machine that breaks calls for a repair through it;
// the staff's repair spot implements it.
class IFixingArea {
 public:
  virtual ~IFixingArea() = default;
  virtual void ActivateFixingArea() = 0;
};
