#pragma once
// The ease shapes under their earlier header name, for code written before the rename.
#include "platform/anim/Easing.h"
