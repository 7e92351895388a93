#pragma once

#include "service/VelmoraError.h"

#include <QString>

namespace velmora {

// A view or action that could not be had fails as the service client does (VelmoraFailure): a service
// error, an answer that did not fit the page model (the decoder's error), or cancellation.

// The one sentence a page shows for a failed load or action.
QString userMessage(const VelmoraFailure &failure);
// Pages show it after a failed named action.
QString actionErrorMessage(const VelmoraFailure &failure);

} // namespace velmora
