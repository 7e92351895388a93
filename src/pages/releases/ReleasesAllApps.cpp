#include "pages/releases/ReleasesAllApps.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseTexts.h"
#include "platform/WebLink.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QUrl>
#include <algorithm>
#include <QVBoxLayout>

namespace velmora::releases {

namespace {

TextLabel *allAppsText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                       bool mono = false)
{
    return new TextLabel(text, uiFont(size, weight, 0.0, mono), colour, parent);
}

QVBoxLayout *allAppsColumn(const QString &label, int width, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto *title = makeColumnLabel(label, parent);
    title->setFixedWidth(width);
    column->addWidget(title);
    return column;
}

QString releasesStatusColumnName()
{
    return QStringLiteral("releasesStatusColumn");
}

QWidget *releaseEntryRow(const ReleasesEntry &entry, const ReleasesAllAppsCards::Open &open, QWidget *parent)
{
    auto *button = new RDCardButton(16, 16, parent);
    button->setToolTip(plainToolTip(QStringLiteral("Open ") + shortAppName(entry.app.name) + QStringLiteral("'s Releases")));
    QObject::connect(button, &QAbstractButton::clicked, button, [open, id = entry.app.id] {
        if (open)
            open(id, AppSection::releases);
    });
    auto *inner = new QWidget(button);
    auto *row = bareRow(inner, 16);
    const std::optional<QUrl> icon =
        entry.app.iconUrl && isWebLink(QUrl(*entry.app.iconUrl)) ? std::optional<QUrl>(QUrl(*entry.app.iconUrl)) : std::nullopt;
    row->addWidget(new AppIconView(icon, 44, inner));
    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    auto *name = allAppsText(shortAppName(entry.app.name), 15, QFont::DemiBold, RDColor::ink, inner);
    name->setToolTip(plainToolTip(entry.app.name));
    name->setMinimumWidth(150);
    names->addWidget(name);
    names->addWidget(allAppsText(entry.event ? eventLabel(*entry.event) + QStringLiteral(" \u00B7 ")
                                                   + dayText(entry.event->date)
                                             : QStringLiteral("No releases yet"),
                                 12.5, QFont::Normal, RDColor::secondary, inner));
    row->addLayout(names);
    row->addStretch(1);
    if (entry.event) {
        const ChangeEvent &event = *entry.event;
        const bool readable = event.impact.hasRead();
        const ImpactSummary &summary = event.impact.summary;
        auto *moves = allAppsColumn(QStringLiteral("Moves"), 96, inner);
        auto *top = allAppsColumn(QStringLiteral("Top 10"), 96, inner);
        if (readable) {
            auto *values = new QHBoxLayout;
            values->setSpacing(8);
            const std::int64_t climbs = climbsOf(summary), falls = fallsOf(summary);
            values->addWidget(allAppsText(text::up + QLatin1Char(' ') + plainIntegerText(climbs), 15, QFont::DemiBold,
                                          climbs >= 1 ? RDColor::good : RDColor::muted, inner, true));
            values->addWidget(allAppsText(text::down + QLatin1Char(' ') + plainIntegerText(falls), 15, QFont::DemiBold,
                                          falls >= 1 ? RDColor::bad : RDColor::muted, inner, true));
            values->addStretch(1);
            moves->addLayout(values);
            const std::int64_t change = top10ChangeOf(summary);
            top->addWidget(allAppsText(plainIntegerText(summary.top10Before) + QStringLiteral(" \u2192 ")
                                           + plainIntegerText(summary.top10After),
                                       15, QFont::DemiBold,
                                       change > 0 ? RDColor::good : (change < 0 ? RDColor::bad : RDColor::ink), inner,
                                       true));
        } else {
            moves->addWidget(allAppsText(text::dash, 15, QFont::DemiBold, RDColor::muted, inner));
            top->addWidget(allAppsText(text::dash, 15, QFont::DemiBold, RDColor::muted, inner));
        }
        row->addLayout(moves);
        row->addLayout(top);
        auto *status = new QVBoxLayout;
        status->setSpacing(4);
        status->addWidget(new RDTag(impactStatusLabel(event.impact), RDColor::secondary, inner), 0, Qt::AlignRight);
        auto *next = allAppsText(readStillRuns(event.impact)
                                     ? QStringLiteral("Next change after ") + dayText(event.impact.completeOn)
                                     : QStringLiteral("Next change any time"),
                                 12, QFont::Normal, RDColor::muted, inner);
        next->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        status->addWidget(next, 0, Qt::AlignRight);
        auto *statusHolder = new QWidget(inner);
        statusHolder->setLayout(status);
        status->setContentsMargins(0, 0, 0, 0);
        statusHolder->setObjectName(releasesStatusColumnName());
        statusHolder->setMinimumWidth(190);
        row->addWidget(statusHolder);
    }
    row->addWidget(new RDCardChevron(inner));
    button->contentLayout()->addWidget(inner);
    return button;
}

} // namespace

ReleasesAllAppsCards::ReleasesAllAppsCards(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data,
                                           Open open, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 20);
    const std::vector<ReleasesEntry> entries = latestReleaseEntries(apps, data);
    const AllAppsHeadline headline = allAppsHeadline(entries);
    std::optional<ChangeResult> delta;
    if (headline.delta)
        delta = ChangeResult{*headline.delta, headline.deltaGood};
    column->addWidget(new OverviewHeadline(QStringLiteral("Latest releases"), QStringLiteral("Each app's latest version"),
                                           headline.metric, headline.sentence, delta, nullptr, this));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(12);
    for (const ReleasesEntry &entry : entries)
        rows->addWidget(releaseEntryRow(entry, open, this));
    column->addLayout(rows);
    // Every row's status column takes the widest status, so the Moves and Top 10 columns line up.
    const QList<QWidget *> statuses = findChildren<QWidget *>(releasesStatusColumnName());
    int statusWidth = 0;
    for (const QWidget *status : statuses)
        statusWidth = std::max(statusWidth, status->sizeHint().width());
    for (QWidget *status : statuses)
        status->setMinimumWidth(statusWidth);
    if (const auto advice = allAppsReleaseAdvice(entries)) {
        auto *insights = new QWidget(this);
        QHBoxLayout *row = makeInsightRow();
        insights->setLayout(row);
        auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"),
                                     releaseAdviceHeadline(shortAppName(advice->app.name), advice->advice),
                                     releaseAdviceDetail(advice->advice), insights);
        card->contentLayout()->addSpacing(6);
        auto *actions = new QHBoxLayout;
        actions->setSpacing(12);
        auto *button = new DoThisButton(adviceButtonTitle(advice->advice), card);
        const AppSection target =
            advice->advice.kind == ReleaseAdvice::Kind::settle ? AppSection::rankings : AppSection::recommendations;
        connect(button, &DoThisButton::clicked, this, [open, id = advice->app.id, target] {
            if (open)
                open(id, target);
        });
        actions->addWidget(button);
        actions->addWidget(new AppNameTag(appIdentity(advice->app), 16, card));
        actions->addStretch(1);
        card->contentLayout()->addLayout(actions);
        row->addWidget(card, 1);
        row->addStretch(1);
        column->addWidget(insights);
    }
}

ReleasesAllApps::ReleasesAllApps(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    m_holder = new QWidget(this);
    auto *holderColumn = bareColumn(m_holder, 0);
    MainStore *store = this->context().store;
    const QList<TrackedApp> apps = this->target().apps;
    if (store && !apps.isEmpty()) {
        const QStringList ids = this->target().appIds();
        m_remote = new MultiRemoteView<ReleasesPayload>(
            *store, ids, QStringLiteral("releases"), ViewQuery{}, m_holder,
            [this, apps, holderColumn](const QHash<QString, ReleasesPayload> &data) {
                delete m_cards;
                const auto open = [this](const QString &id, AppSection section) {
                    if (this->context().openPage)
                        this->context().openPage(section, id);
                };
                m_cards = new ReleasesAllAppsCards(apps, data, open, m_holder);
                holderColumn->addWidget(m_cards);
            },
            this);
        column->addWidget(m_remote);
    }
    column->addStretch();
}

} // namespace velmora::releases
