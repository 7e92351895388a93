#pragma once

#include "setup/SettingsModel.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace velmora {

// The arithmetic behind the previews painted under the setup guide's card.
namespace SetupPreview {

inline constexpr int kMaxCards = 3;
inline constexpr int kMaxKeywordRows = 5;
// The header band: 34 above the 26-point icon row, 14 below.
inline constexpr int kHeaderHeight = 34 + 26 + 14;
inline constexpr int kPageInset = 24;

QList<GlanceApp> shownApps(const Glance &glance);
QList<GlanceApp::Keyword> shownKeywords(const GlanceApp &app);
// Where the hosted overview page sits in a preview of `window`: inset under the header, at its own
// natural height even when that runs past the bottom (the preview clips it there).
QRect pageGeometry(QSize window, int naturalHeight);

} // namespace SetupPreview

} // namespace velmora
