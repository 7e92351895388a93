/*
 * Builds the Releases page that covers all tracked apps: a headline, a row for each app's latest
 * change and one card of advice. The remote view hands the payloads, keyed by app, to `setData`,
 * which turns them into entries and feeds the headline, rows and advice from that one list. The
 * functions above the classes draw the insides from their input, and `alignStatuses` then evens
 * out the status columns across rows. Clicks travel the other way, through the `Open` callback to
 * the page context.
 */
#include "pages/releases/ReleasesAllApps.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/DayText.h"
#include "design/DrawnCardButton.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/LeadBlockLayout.h"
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

// The label's fixed width is the column's least width, so figures that fit in it line up from row
// to row. The layout has no parent yet: the caller must add it to another layout.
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

// The least the app's name keeps beside its figures, with the icon, and the status column's least.
constexpr int kNameLeast = 150;
// Icon, gap and name: 44 + 16 + 150 = 210. The icon size and spacing in `releaseEntryInside` must
// stay in step with this sum.
constexpr int kAppLeast = 44 + 16 + kNameLeast;
// Only a starting width; `alignStatuses` replaces it with the width of the widest status.
constexpr int kStatusLeast = 190;

// The object name by which `alignStatuses` finds the status columns inside the rows; builder and
// search share it through this function.
QString releasesStatusColumnName()
{
    return QStringLiteral("releasesStatusColumn");
}

// The layout that puts a row's status beside its figures, or under them.
QString releasesFiguresName()
{
    return QStringLiteral("releasesFigures");
}

// The row's inside: the app beside its figures and status while they fit on one line; in a narrow
// window the figures go under the app, and the status under the figures.
QWidget *releaseEntryInside(const ReleasesEntry &entry, QWidget *parent)
{
    // One widget holds the row's texts; the blocks that move are layouts in it.
    auto *inner = new QWidget(parent);
    // The outer row holds the part that rearranges itself and, after it, the chevron, which so
    // stays at the side however the body is laid out.
    auto *row = bareRow(inner, 16);
    auto *body = new LeadBlockLayout(16, kAppLeast);
    body->setContentsMargins(0, 0, 0, 0);
    body->setLeadAtEnd(true);
    auto *identity = new QHBoxLayout;
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(16);
    // An address that is missing or is not a web link gives the icon view no URL.
    const std::optional<QUrl> icon =
        entry.app.iconUrl && isWebLink(QUrl(*entry.app.iconUrl)) ? std::optional<QUrl>(QUrl(*entry.app.iconUrl)) : std::nullopt;
    identity->addWidget(new AppIconView(icon, 44, inner));
    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    auto *name = allAppsText(shortAppName(entry.app.name), 15, QFont::DemiBold, RDColor::ink, inner);
    name->setToolTip(plainToolTip(entry.app.name));
    // Keeps the name from being squeezed below the width that `kAppLeast` counts on.
    name->setMinimumWidth(kNameLeast);
    names->addWidget(name);
    names->addWidget(allAppsText(entry.event ? eventLabel(*entry.event) + QStringLiteral(" \u00B7 ")
                                                   + dayText(entry.event->date)
                                             : QStringLiteral("No releases yet"),
                                 12.5, QFont::Normal, RDColor::secondary, inner));
    identity->addLayout(names);
    identity->addStretch(1);
    body->addLayout(identity);
    // An app without a change ends with its name and “No releases yet”: it gets no figures and no
    // status, so it takes no part in the alignment either.
    if (entry.event) {
        const ChangeEvent &event = *entry.event;
        // Without a read the summary's counts say nothing, so dashes stand in their place rather
        // than zeros.
        const bool readable = event.impact.hasRead();
        const ImpactSummary &summary = event.impact.summary;
        auto *figures = new LeadBlockLayout(16, kStatusLeast);
        // Named so that `alignStatuses` can later set from which width the status goes beside the
        // counts.
        figures->setObjectName(releasesFiguresName());
        figures->setContentsMargins(0, 0, 0, 0);
        auto *counts = new QHBoxLayout;
        counts->setContentsMargins(0, 0, 0, 0);
        counts->setSpacing(16);
        auto *moves = allAppsColumn(QStringLiteral("Moves"), 96, inner);
        auto *top = allAppsColumn(QStringLiteral("Top 10"), 96, inner);
        if (readable) {
            auto *values = new QHBoxLayout;
            values->setSpacing(8);
            // A count of zero is muted, so colour appears only where something moved.
            const std::int64_t climbs = climbsOf(summary), falls = fallsOf(summary);
            values->addWidget(allAppsText(text::up + QLatin1Char(' ') + plainIntegerText(climbs), 15, QFont::DemiBold,
                                          climbs >= 1 ? RDColor::good : RDColor::muted, inner, true));
            values->addWidget(allAppsText(text::down + QLatin1Char(' ') + plainIntegerText(falls), 15, QFont::DemiBold,
                                          falls >= 1 ? RDColor::bad : RDColor::muted, inner, true));
            values->addStretch(1);
            moves->addLayout(values);
            // Coloured by the sign of the change: 4 → 6 is good, 6 → 4 is bad, and an equal count
            // stays in plain ink.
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
        counts->addLayout(moves);
        counts->addLayout(top);
        figures->addLayout(counts);
        auto *status = new QVBoxLayout;
        status->setSpacing(4);
        // The status is a widget and not a bare layout because it needs a minimum width of its
        // own, which `alignStatuses` sets again later.
        auto *statusHolder = new QWidget(inner);
        status->addWidget(new RDTag(impactStatusLabel(event.impact), RDColor::secondary, statusHolder), 0, Qt::AlignRight);
        // While the read runs, the advice is to wait for its last day, as an earlier change would
        // cut it short. A change with no rank data before it has no read to wait for.
        auto *next = allAppsText(readStillRuns(event.impact)
                                     ? QStringLiteral("Next change after ") + dayText(event.impact.completeOn)
                                     : QStringLiteral("Next change any time"),
                                 12, QFont::Normal, RDColor::muted, statusHolder);
        next->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        status->addWidget(next, 0, Qt::AlignRight);
        statusHolder->setLayout(status);
        status->setContentsMargins(0, 0, 0, 0);
        statusHolder->setObjectName(releasesStatusColumnName());
        statusHolder->setMinimumWidth(kStatusLeast);
        figures->addWidget(statusHolder);
        body->addLayout(figures);
    }
    row->addLayout(body, 1);
    row->addWidget(new RDCardChevron(inner));
    return inner;
}

// Draws the headline block from its input; the change beside the metric is passed on only when
// there is one.
QWidget *releasesHeadline(const AllAppsHeadline &headline, QWidget *parent)
{
    std::optional<ChangeResult> delta;
    if (headline.delta)
        delta = ChangeResult{*headline.delta, headline.deltaGood};
    return new OverviewHeadline(QStringLiteral("Latest releases"), QStringLiteral("Each app's latest version"),
                                headline.metric, headline.sentence, delta, nullptr, parent);
}

// Returns null when there is no advice, so no card is made. Otherwise the card's button leads to
// the section that fits the advice.
QWidget *releasesAdvice(const std::optional<AppAdvice> &advice, const ReleasesAllAppsCards::Open &open, QWidget *parent)
{
    if (!advice)
        return nullptr;
    auto *insights = new QWidget(parent);
    AdaptiveGridLayout *row = makeInsightRow();
    // The one card takes half a wide row.
    row->setTileRows(true, 2);
    insights->setLayout(row);
    auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"),
                                 releaseAdviceHeadline(shortAppName(advice->app.name), advice->advice),
                                 releaseAdviceDetail(advice->advice), insights);
    card->contentLayout()->addSpacing(6);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto *button = new DoThisButton(adviceButtonTitle(advice->advice), card);
    // Advice to let things settle leads to the rankings, where the result will show; other advice
    // leads to the recommendations.
    const AppSection target =
        advice->advice.kind == ReleaseAdvice::Kind::settle ? AppSection::rankings : AppSection::recommendations;
    // The callback and the id are captured by value, since the references passed in need not live
    // until the click. With the button as context, the connection ends with it.
    QObject::connect(button, &DoThisButton::clicked, button, [open, id = advice->app.id, target] {
        if (open)
            open(id, target);
    });
    actions->addWidget(button);
    actions->addWidget(new AppNameTag(appIdentity(advice->app), 16, card));
    actions->addStretch(1);
    card->contentLayout()->addLayout(actions);
    row->addWidget(card);
    return insights;
}

} // namespace

// Sets up the three blocks in their order on the page, still without data. Rows made later are
// placed in the holder's own column, which keeps them between the headline and the advice.
ReleasesAllAppsCards::ReleasesAllAppsCards(Open open, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
    , m_headline(new DrawnBlock<AllAppsHeadline>(QStringLiteral("headlineBlock"), {}, this))
    , m_rowsHolder(new QWidget(this))
    , m_advice(new DrawnBlock<std::optional<AppAdvice>>(QStringLiteral("adviceBlock"), {}, this))
{
    auto *column = bareColumn(this, 20);
    column->addWidget(m_headline);
    m_rowsHolder->setObjectName(QStringLiteral("releaseRows"));
    m_rows.setPlacer(boxPlacer(bareColumn(m_rowsHolder, 12)));
    column->addWidget(m_rowsHolder);
    column->addWidget(m_advice);
}

ReleasesAllAppsCards::ReleasesAllAppsCards(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data,
                                           Open open, QWidget *parent)
    : ReleasesAllAppsCards(std::move(open), parent)
{
    setData(apps, data);
}

// May be called again with each new set of data. Headline, rows and advice come from the same
// entries, so they agree with one another, and rows are matched by app id rather than by position.
void ReleasesAllAppsCards::setData(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data)
{
    const std::vector<ReleasesEntry> entries = latestReleaseEntries(apps, data);
    m_headline->setInput(allAppsHeadline(entries), &releasesHeadline);
    bool redrawn = false;
    QStringList keys;
    for (const ReleasesEntry &entry : entries) {
        // The id is the key of a row, so a repeated app is passed over; its second entry would
        // otherwise overwrite the first in the same row.
        if (keys.contains(entry.app.id))
            continue;
        // A row is kept for as long as its app is listed: its focus and hover stay while its inside is
        // drawn again.
        auto *row = m_rows.ensure(entry.app.id, [&] {
            auto *card = new DrawnCardButton<ReleasesEntry>(16, 16, m_rowsHolder);
            card->setObjectName(QStringLiteral("releaseRow-") + entry.app.id);
            // The id is copied because the entry is gone by the time of a click.
            connect(card->button(), &QAbstractButton::clicked, this, [this, id = entry.app.id] {
                if (m_open)
                    m_open(id, AppSection::releases);
            });
            return card;
        });
        // Set on each feed and not just at creation, as a kept row may get a new app name.
        row->button()->setToolTip(plainToolTip(QStringLiteral("Open ") + shortAppName(entry.app.name) + QStringLiteral("'s Releases")));
        // The call has to stand first: with `redrawn` on the left, the short circuit would stop
        // feeding rows after the first one that was redrawn.
        redrawn = row->setInput(entry, &releaseEntryInside) || redrawn;
        keys << entry.app.id;
    }
    // A changed list counts as well, since a row that leaves may have held the widest status. The
    // comparison comes before `reconcile`, which brings the rows to the new keys.
    redrawn = redrawn || keys != m_rows.keys();
    m_rows.reconcile(keys);
    // A newly drawn inside starts again at `kStatusLeast`, so it has to be brought back to the
    // common width.
    if (redrawn)
        alignStatuses();
    m_advice->setInput(allAppsReleaseAdvice(entries), [this](const std::optional<AppAdvice> &advice, QWidget *parent) {
        return releasesAdvice(advice, m_open, parent);
    });
}

// Gives the statuses one width, that of the widest: with hints of 170 and 230, both get 230. The
// size hint comes from the contents and not from the minimum set here, so a later run can also
// make the columns narrower.
void ReleasesAllAppsCards::alignStatuses()
{
    const QList<QWidget *> statuses = m_rowsHolder->findChildren<QWidget *>(releasesStatusColumnName());
    int statusWidth = 0;
    for (const QWidget *status : statuses)
        statusWidth = std::max(statusWidth, status->sizeHint().width());
    for (QWidget *status : statuses)
        status->setMinimumWidth(statusWidth);
    // Beside the row's figures only while it has that width there.
    for (LeadBlockLayout *figures : m_rowsHolder->findChildren<LeadBlockLayout *>(releasesFiguresName()))
        figures->setBesideFrom(statusWidth);
}

// Without a store or any apps, neither cards nor loader are made and the page holds only its
// stretch.
ReleasesAllApps::ReleasesAllApps(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    // `this->` is needed here and below: the parameters of the same names hide the methods and
    // have already been moved from.
    MainStore *store = this->context().store;
    const QList<TrackedApp> apps = this->target().apps;
    if (store && !apps.isEmpty()) {
        // The cards must exist before the remote view, which takes them as an argument and feeds
        // them in its callback. The lambda also swaps the order of the arguments: the cards give
        // id and section, `openPage` takes section and id.
        m_cards = new ReleasesAllAppsCards(
            [this](const QString &id, AppSection section) {
                if (this->context().openPage)
                    this->context().openPage(section, id);
            },
            this);
        m_remote = new MultiRemoteView<ReleasesPayload>(
            *store, this->target().appIds(), QStringLiteral("releases"), ViewQuery{}, m_cards,
            [this](const QHash<QString, ReleasesPayload> &data) { m_cards->setData(this->target().apps, data); }, this);
        column->addWidget(m_remote);
    }
    column->addStretch();
}

} // namespace velmora::releases
