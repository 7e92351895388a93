#pragma once

#include "design/StepIcon.h"
#include "pages/shared/overview/LifetimeFigures.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The words of the lifetime card, its growth and milestones sections and the milestones card. Service
// texts (names, labels, versions) are taken as they are and shown as plain text by the widgets.
namespace velmora::overview {

// One headline tile of the lifetime card.
struct LifetimeTileTexts
{
    QString label;
    QString title;
    std::optional<qint64> titleDelta;
    std::optional<QString> footer;
    QString value;
    QString words;
};

// The four tiles (downloads, earned, ratings, releases) of the apps with data, with the sparklines'
// values and the release positions on them.
struct LifetimeTilesModel
{
    LifetimeTileTexts downloads;
    LifetimeTileTexts earned;
    LifetimeTileTexts ratings;
    LifetimeTileTexts releases;
    QList<double> downloadsSpark;
    QList<double> proceedsSpark;
    QList<int> releasePositions;
    std::optional<double> stars;
};

LifetimeTilesModel lifetimeTilesModel(const QList<LifetimeEntry> &entries);

std::optional<qint64> maxRatingCountries(const QList<AppLifetime> &lifetimes);
// "Tally v2.3, Mar 5" (the app's name only with two or more entries).
std::optional<QString> latestReleaseText(const QList<LifetimeEntry> &entries);

// The growth section: its answer, its explanation and a row's change of top-10 searches.
QString growthAnswer(const QList<LifetimeEntry> &entries);
QString growthInfo(const QList<LifetimeEntry> &entries);
struct Top10Change
{
    QString styled; // arrow and digits only, coloured by `rise`; empty for no change
    bool rise = false;
    QString plain; // " since Mar 5", or "same since Mar 5"
};
std::optional<Top10Change> top10ChangeText(const std::optional<AppLifetime::DayCount> &first,
                                           const std::optional<AppLifetime::DayCount> &last, qsizetype days);

// A growth row's texts.
struct GrowthRowTexts
{
    QString name;
    QString since; // "Since Mar 5, 2024"
    QString lived; // "412 days · 7 releases"
    QString downloads;
    std::optional<QString> downloadsNote;
    QString earned;
    std::optional<QString> earnedNote;
    QString ratings;
    std::optional<QString> ratingsNote;
    QString top10;
    std::optional<Top10Change> top10Note;
    QString help; // "Open Tally's Downloads"
};
GrowthRowTexts growthRowTexts(const LifetimeEntry &entry);

// The milestones section and card.
QString latestMilestoneText(const QList<LifetimeEntry> &entries);
QString milestoneSymbol(const QString &key);
bool milestoneDotIsYellow(const QString &key);
StepIconStyle milestoneIcon(const QString &key, qreal size);
// Milestones under their year ("2024"), years ascending, each year's by day (stable).
QMap<QString, QList<AppLifetime::Milestone>> milestonesByYear(const QList<AppLifetime::Milestone> &milestones);
// The hover help of a milestone row of the card: the label, with its detail when there is one.
QString milestoneHelp(const AppLifetime::Milestone &milestone);

inline const QString kWaitingText = QStringLiteral(
    "No downloads reported yet. This fills in from launch day after the next App Store Connect sync.");

} // namespace velmora::overview
