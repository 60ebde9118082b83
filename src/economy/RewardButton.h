#pragma once
// RewardButton: marks the watch-video button of the offer window.
#include "platform/core/Component.h"

class RewardButton : public Component {};
