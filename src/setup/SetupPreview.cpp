/*
 * Trims the glance to what the preview has room for and places the hosted page; mid() simply
 * returns shorter lists whole.
 */
#include "setup/SetupPreview.h"

#include <algorithm>

namespace velmora::SetupPreview {

QList<GlanceApp> shownApps(const Glance &glance)
{
    return glance.apps.mid(0, kMaxCards);
}

QList<GlanceApp::Keyword> shownKeywords(const GlanceApp &app)
{
    return app.keywords.mid(0, kMaxKeywordRows);
}

QRect pageGeometry(QSize window, int naturalHeight)
{
    // A width of 800 leaves 752; below 48 it stays at 0.
    const int width = std::max(0, window.width() - 2 * kPageInset);
    return QRect(kPageInset, kHeaderHeight + kPageInset, width, std::max(0, naturalHeight));
}

} // namespace velmora::SetupPreview
