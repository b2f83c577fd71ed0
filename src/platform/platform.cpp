// The platform record.
#include "platform/platform.h"
