#pragma once

#include "pages/alpha/Alpha.h"
#include "pages/shared/Other.h"
