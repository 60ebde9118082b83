#pragma once
// PublisherDump: what the publisher layer is doing, for the scripted run's snapshots and the
// sim's summary. It never holds a secret.
#include "platform/data/Json.h"

namespace PublisherDump {
// State, whether it is initialised, events sent by name, the last events, server-time queries.
Json State();
// Events sent by name only (the sim's summary).
Json EventCounts();
}  // namespace PublisherDump
