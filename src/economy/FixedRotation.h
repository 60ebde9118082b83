#pragma once
// FixedRotation: keeps a floating sign facing the same way whatever its parent does.
#include <cstdint>

#include "platform/core/Component.h"

class FixedRotation : public Component {
 protected:
  void OnAfterFrame() override;

 private:
  // The world stamp of the sign once it was last squared up: while neither the sign nor anything
  // above it has changed since, it still faces the way it should (most signs hang over things that
  // stand still).
  std::uint64_t m_SquaredAt = 0;
};
