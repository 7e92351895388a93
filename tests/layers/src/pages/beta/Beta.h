#pragma once

#include "pages/shared/Piece.h"
