#pragma once

#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewPage.h"
#include "store/RemoteLoader.h"

#include <QTest>

namespace velmora::test {

// Waits until a stage page shows its overviews, its body's load has ended and its last render ran.
inline bool stagePageSettled(stages::StageOverviewPage *page, int timeoutMs = 15000)
{
    return QTest::qWaitFor([page] {
        return page->loader()->state() == RemoteLoader::State::Content && !page->body()->load()->running() && !page->renderRequested();
    }, timeoutMs);
}

} // namespace velmora::test
