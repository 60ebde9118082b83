#include "staff/FixingWrenchActivation.h"
