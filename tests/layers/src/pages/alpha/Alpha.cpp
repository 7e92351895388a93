#include "pages/alpha/Alpha.h"

#include "pages/beta/Beta.h"
#include "pages/shared/Piece.h"
