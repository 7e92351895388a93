#pragma once
#include "pch_widgets.h"
