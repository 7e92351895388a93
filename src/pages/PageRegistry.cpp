#include "pages/PageRegistry.h"

#include "pages/abtests/ABTestsSection.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::abTests:
        return new abtests::ABTestsSection(context, target, feed);
    default:
        return nullptr;
    }
}

} // namespace velmora
