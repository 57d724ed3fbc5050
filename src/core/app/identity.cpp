#include "core/app/identity.h"
