/*
 * Builds a card that compares the ratings in the 14 days before and after each release. The
 * constructor does all the work from its arguments: grid row 0 holds the headers, row 1 the rule,
 * and the releases follow from row 2 in the order they are given. The widgets belong to the card
 * through their Qt parents, so nothing is deleted by hand.
 */
#include "pages/ratings/ReleaseTable.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace velmora::ratings {

ReleaseTable::ReleaseTable(const std::vector<ReleaseEffect> &releases, const QList<TrackedApp> &apps, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Around each release"), std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // Only the version column stretches, which keeps the three figure columns together at the
    // right.
    grid->setColumnStretch(0, 1);
    // Labels start as children of the card; those added to a version row's layout move to that
    // row's widget.
    const auto cell = [card](const QString &text, QFont font, DynamicColor colour, Qt::Alignment alignment = Qt::AlignRight) {
        auto *label = new TextLabel(text, font, colour, card);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setKeepsIdealWidth(true);
        return label;
    };
    const QStringList headers{QStringLiteral("Version"), QStringLiteral("14d before"), QStringLiteral("14d after"), QStringLiteral("Stars")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(cell(headers[c], uiFont(10), RDColor::secondary, c == 0 ? Qt::AlignLeft : Qt::AlignRight), 0, c);
    grid->addWidget(new overview::HorizontalRule(card), 1, 0, 1, 4);
    int line = 2;
    for (const ReleaseEffect &release : releases) {
        auto *version = new QWidget(card);
        auto *row = new QHBoxLayout(version);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        for (const TrackedApp &app : apps) {
            // A release without an app id, or with one not in the list, simply gets no icon. The
            // search stops at the first match so that a row never shows two.
            if (release.appId && app.id == *release.appId) {
                auto *icon = new AppStoreIcon(appIconUrl(app.iconUrl), 14, version);
                icon->setToolTip(plainToolTip(app.name));
                row->addWidget(icon);
                break;
            }
        }
        row->addWidget(cell(QStringLiteral("v") + release.version, uiFont(13, QFont::Medium, 0, true), RDColor::ink, Qt::AlignLeft));
        row->addWidget(cell(dayText(release.date), uiFont(11), RDColor::muted, Qt::AlignLeft));
        row->addStretch();
        grid->addWidget(version, line, 0);
        grid->addWidget(cell(QString::number(release.before), uiFont(13, QFont::Normal, 0, true), RDColor::secondary), line, 1);
        // Only a strict gain is emphasised: 6 after 5 is drawn bolder and in ink, while 5 after 5
        // looks like a fall.
        const bool pickedUp = release.after > release.before;
        grid->addWidget(cell(QString::number(release.after), uiFont(13, pickedUp ? QFont::DemiBold : QFont::Normal, 0, true),
                             pickedUp ? RDColor::ink : RDColor::secondary),
                        line, 2);
        grid->addWidget(cell(starsAverageText(release.afterStars), uiFont(11, QFont::Normal, 0, true), RDColor::secondary), line, 3);
        ++line;
    }
    // The grid was made without a parent, and this call gives it to the card's layout, which then
    // owns it.
    card->bodyLayout()->addLayout(grid);
}

} // namespace velmora::ratings
