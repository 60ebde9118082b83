#include "staff/FixLabel.h"
