#pragma once
// WorkerRecord: what every hireable worker saves — its level and whether it is hired — and the
// copy of its particle burst shown when it is hired or raised.
#include "core/ISaveable.h"

class SceneObject;

namespace WorkerRecord {
StateMap Capture(int level, bool hired);
// Throws SaveDataError for a missing key or text that does not parse; nothing changes then.
void Restore(const StateMap& state, int& level, bool& hired);
// A copy of the burst template at the template's position, unrotated, shown and gone after 1 s.
void BurstCopy(SceneObject* burstTemplate);
}  // namespace WorkerRecord
