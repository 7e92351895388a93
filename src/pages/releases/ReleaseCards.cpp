#include "pages/releases/ReleaseCards.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/HeightSpring.h"
#include "design/MarkerDot.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseRows.h"
#include "pages/releases/ReleaseTexts.h"
#include "platform/Saturating.h"

#include <QPainter>
#include <QVBoxLayout>

#include <map>

namespace velmora::releases {

namespace {

constexpr int rankMovesCap = 8;
constexpr int rankMovesLinkDot = 6;
constexpr double rankMovesSpringResponse = 0.2;
constexpr double rankMovesSpringDamping = 0.85;

TextLabel *cardText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                    bool mono = false)
{
    return new TextLabel(text, uiFont(size, weight, 0.0, mono), colour, parent);
}

// A one-point rule in the border colour.
class CardRule final : public QWidget
{
public:
    explicit CardRule(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), RDColor::border.color()); }
};

QWidget *cardDivider(QWidget *parent)
{
    return new CardRule(parent);
}

DynamicColor moveTone(const KeywordImpact &keyword)
{
    if (keyword.movement == QLatin1String("up") || keyword.movement == QLatin1String("entered"))
        return RDColor::good;
    if (keyword.movement == QLatin1String("down") || keyword.movement == QLatin1String("dropped"))
        return RDColor::bad;
    return RDColor::muted;
}

} // namespace

QString moveChangeText(const KeywordImpact &keyword)
{
    // The service's delta is the places gained: a climb's as sent, a fall's turned into the places lost.
    if (keyword.movement == QLatin1String("up"))
        return text::up + QLatin1Char(' ') + plainIntegerText(keyword.delta.value_or(0));
    if (keyword.movement == QLatin1String("down"))
        return text::down + QLatin1Char(' ') + plainIntegerText(saturatedNegation(keyword.delta.value_or(0)));
    if (keyword.movement == QLatin1String("entered"))
        return QStringLiteral("New");
    if (keyword.movement == QLatin1String("dropped"))
        return QStringLiteral("Out");
    return QStringLiteral("same");
}

ChangesCardInput ChangesCardInput::of(const ReleasesPayload &data, std::size_t index)
{
    const auto at = static_cast<std::int64_t>(index);
    return {data.events.at(index),
            {listingFieldValue(QStringLiteral("title"), at + 1, data), listingFieldValue(QStringLiteral("subtitle"), at + 1, data)},
            {listingFieldValue(QStringLiteral("title"), at, data), listingFieldValue(QStringLiteral("subtitle"), at, data)},
            data.isCompetitor};
}

ChangesCard::ChangesCard(const ReleasesPayload &data, std::size_t index, const TrackedApp &app,
                         const QString &serviceName, QWidget *parent)
    : Card(16, 16, parent)
{
    const ChangesCardInput input = ChangesCardInput::of(data, index);
    const ChangeEvent &event = input.event;
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(12);
    // The card is as tall as its content at its width; a layout aligned to the top would stop at the
    // height its one-line hints add up to, and squeeze a listing text that wraps to two lines.
    layout->setAlignment(Qt::Alignment());
    const QString title = event.version ? QStringLiteral("Changes in ") + eventLabel(event)
                                        : QStringLiteral("Changes on ") + dayText(event.date);
    auto *header = new RDCardHeader(std::nullopt, title, releaseDateLabel(event.date, event.dateKind),
                                    new RDTag(impactStatusLabel(event.impact), RDColor::secondary), this);
    header->setToolTip(dateKindHelp(event.dateKind));
    layout->addWidget(header);

    const ReleaseListing &before = input.before;
    const ReleaseListing &after = input.after;
    bool listingChanged = false;
    std::optional<FieldChange> keywordsChange;
    std::map<QString, QStringList> removedMarks, addedMarks;
    for (const FieldChange &change : event.changes) {
        if (change.field == QLatin1String("title") || change.field == QLatin1String("subtitle"))
            listingChanged = true;
        if (change.field == QLatin1String("keywords")) {
            if (!keywordsChange)
                keywordsChange = change;
            continue;
        }
        removedMarks[change.field] += change.removed;
        addedMarks[change.field] += change.added;
    }
    if (listingChanged) {
        layout->addWidget(new ReleaseListingRow(app.iconUrl, before, QStringLiteral("Before"), removedMarks,
                                                RDColor::bad, true, this));
        layout->addWidget(new ReleaseListingRow(app.iconUrl, after, QStringLiteral("After"), addedMarks,
                                                RDColor::good, false, this));
    } else {
        layout->addWidget(
            new ReleaseListingRow(app.iconUrl, after, QStringLiteral("Unchanged"), {}, RDColor::good, false, this));
    }
    if (!data.isCompetitor && event.versionChanged)
        layout->addWidget(
            new KeywordsFieldRow(event.keywordsField, keywordsChange, event.version, false, serviceName, this));
    layout->addWidget(cardDivider(this));
    layout->addWidget(new ImpactStrip(event, data.isCompetitor, this));
}

RankMovesCard::RankMovesCard(const ChangeEvent &event, QWidget *parent)
    : Card(16, 16, parent), m_list(rankMovesList(event.impact)), m_hasRead(event.impact.hasRead())
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(10);
    const ImpactSummary &summary = event.impact.summary;
    std::optional<QString> subtitle;
    if (m_hasRead)
        subtitle = plainIntegerText(climbsOf(summary)) + QStringLiteral(" up, ") + plainIntegerText(fallsOf(summary))
            + QStringLiteral(" down, ") + plainIntegerText(summary.steady) + QStringLiteral(" steady");
    if (m_list.size() > rankMovesCap) {
        m_toggle = new RDLink(QString(), this);
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { setShowsAll(!m_all); });
    }
    layout->addWidget(new RDCardHeader(std::nullopt,
                                       m_hasRead ? QStringLiteral("Rank moves") : QStringLiteral("Searches to watch"),
                                       subtitle, m_toggle, this));
    if (m_hasRead)
        layout->addWidget(new MovementBar(summary, this));
    if (m_list.empty()) {
        const QString empty = event.impact.status == QLatin1String("no-baseline")
            ? QStringLiteral("No rank data before this release")
            : (m_hasRead ? QStringLiteral("No searches moved") : impactStatusLabel(event.impact));
        auto *text = cardText(empty, 13, QFont::Normal, RDColor::muted, this);
        text->setContentsMargins(0, 6, 0, 6);
        layout->addWidget(text);
        return;
    }
    m_rows = new QWidget(this);
    layout->addWidget(m_rows);
    fillRows();
}

void RankMovesCard::setShowsAll(bool all)
{
    if (all == m_all)
        return;
    m_all = all;
    const int before = m_rows ? m_rows->height() : 0;
    fillRows();
    // The rows are in place at once; the list's height follows on a quick, barely bouncing spring.
    if (m_rows)
        springHeightFrom(m_rows, before, rankMovesSpringResponse, rankMovesSpringDamping);
}

void RankMovesCard::fillRows()
{
    if (!m_rows)
        return;
    qDeleteAll(m_rows->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete m_rows->layout();
    auto *column = bareColumn(m_rows, 0);
    const std::size_t shown = m_all ? m_list.size() : std::min<std::size_t>(m_list.size(), rankMovesCap);
    m_shown = static_cast<int>(shown);
    if (m_toggle) {
        m_toggle->setText(m_all ? QStringLiteral("Fewer")
                                : QStringLiteral("All ") + plainIntegerText(static_cast<std::int64_t>(m_list.size())));
        m_toggle->updateGeometry();
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const KeywordImpact &keyword = m_list[i];
        if (i > 0)
            column->addWidget(cardDivider(m_rows));
        auto *row = new QWidget(m_rows);
        auto *line = bareRow(row, 6);
        line->setContentsMargins(0, 6, 0, 6);
        if (keyword.linkedWords.empty()) {
            line->addSpacing(rankMovesLinkDot);
        } else {
            // A plain accent dot flags a search tied to a changed listing word.
            auto *dot = new MarkerDot(QString(), RDColor::accent, RDColor::accent, rankMovesLinkDot, row);
            QStringList notes;
            for (const LinkedWord &word : keyword.linkedWords)
                notes << linkedWordNote(word);
            dot->setToolTip(plainToolTip(notes.join(QStringLiteral(", "))));
            line->addWidget(dot, 0, Qt::AlignVCenter);
        }
        auto *term = cardText(keyword.term, 13, QFont::Medium, RDColor::ink, row);
        term->setToolTip(plainToolTip(keyword.term));
        line->addWidget(term, 1);
        line->addSpacing(8);
        line->addWidget(new ReleaseRankChip(keyword.rankBefore(), row));
        if (m_hasRead) {
            line->addWidget(cardText(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, row));
            line->addWidget(new ReleaseRankChip(keyword.rankAfter(), row));
            auto *change = cardText(moveChangeText(keyword), 12, QFont::DemiBold, moveTone(keyword), row, true);
            change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            change->setFixedWidth(46);
            line->addWidget(change);
        }
        column->addWidget(row);
    }
    m_rows->updateGeometry();
}

} // namespace velmora::releases
