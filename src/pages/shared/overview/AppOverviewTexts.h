#pragma once

#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "store/OverviewPeriod.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::overview {

// Post views in a few characters: "950", "12.3k", "250k", "3.4M"; "–" for a value that is not finite.
QString compactViewsText(double value);

// A change in percentage points: "0" under 0.05, else "+2.3 pts", "−13 pts" (one fraction digit
// below 10, grouped whole numbers from 10 up); "–" for a value that is not finite.
QString pointsDeltaText(double points);

// The wordings of the "Biggest drop" card that both overviews share: the headline when no step fell,
// its detail, and the label and detail of the quiet form the year and all time show.
QString noStepFellHeadline(); // "No step fell"
QString everyStepHeldText(OverviewPeriod period); // "Every step held or rose vs the 7 days before."
QString stepToWatchLabel(); // "Step to watch"
QString stepToWatchDetail(const QString &key, const std::optional<QString> &rate, const std::optional<QString> &best);

// The app's moves by lower-cased search term: the complete lists (or the shown ones when the complete
// list is absent), climbers first; the first move of a term wins.
QHash<QString, AppOverviewData::Move> movesByTerm(const AppOverviewData::Moves &moves);

// A service sentence split at the searches it names (case-insensitive, the longest search first at
// one place); terms keep the sentence's own letters and carry the app's rank move when there is one.
QList<TermText::Part> termParts(const QString &text, const QStringList &searches,
                                const QHash<QString, AppOverviewData::Move> &moves);

// Why the What moved card has no chart.
QString whatMovedEmptyText(const AppOverviewData &data, OverviewPeriod period);

// "TikTok", "YouTube", "X"...; a platform the table does not know is shown as sent.
QString platformName(const QString &key);
// The views' change against the period before in whole percent; none without both figures or with
// nothing before.
std::optional<qint64> postsChangePercent(const AppOverviewData::Posts &posts);
QString postsCountText(qint64 count);
QString postsViewsText(const AppOverviewData::Posts &posts);
std::optional<QString> bestPostText(const AppOverviewData::Posts &posts);

} // namespace velmora::overview
