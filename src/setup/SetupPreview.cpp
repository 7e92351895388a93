#include "setup/SetupPreview.h"

#include "platform/WebLink.h"

#include <algorithm>

namespace velmora::SetupPreview {

std::optional<QUrl> iconAddress(const std::optional<QString> &iconUrl)
{
    if (!iconUrl)
        return std::nullopt;
    const QUrl url(*iconUrl, QUrl::StrictMode);
    if (!isWebLink(url))
        return std::nullopt;
    return url;
}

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
    const int width = std::max(0, window.width() - 2 * kPageInset);
    return QRect(kPageInset, kHeaderHeight + kPageInset, width, std::max(0, naturalHeight));
}

} // namespace velmora::SetupPreview
