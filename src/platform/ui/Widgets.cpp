#include "platform/ui/Widgets.h"
