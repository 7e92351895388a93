/*
 * Fills the two cards that describe one release: what changed in the listing, and how search ranks
 * moved around it. Both make their lasting widgets in the constructor and pass their data through
 * setInput, which does nothing for equal input and otherwise updates those widgets in place. The
 * rank list is the exception: its rows are deleted and made again by fillRows, both on new data
 * and when the header link opens or closes the list. fillRows works from the stored list, the open
 * state and the read flag, so these have to be set before it runs.
 */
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

// The rows shown while the list is closed. A list of 8 shows in full without a link; one of 9
// shows 8 rows and the link "All 9".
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
    // The colour is asked for at each paint rather than stored, so a repaint uses its current
    // value.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), RDColor::border.color()); }
};

QWidget *cardDivider(QWidget *parent)
{
    return new CardRule(parent);
}

// Tests the same movement names as moveChangeText. A name known to neither shows as a muted
// "same", so a new movement has to be added to both.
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
    // A delta of -3 shows as 3 places lost, and a missing one as 0. The saturating negation
    // matters for the lowest 64-bit value, whose plain negation would overflow.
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
    // The state after the event is read at its own index and the state before it at the next one,
    // so later positions hold older events. index must be a valid position in events. For the last
    // of 5 events, index 4, the state before is asked for at 5, so listingFieldValue has to accept
    // a position one past the end.
    const auto at = static_cast<std::int64_t>(index);
    return {data.events.at(index),
            {listingFieldValue(QStringLiteral("title"), at + 1, data), listingFieldValue(QStringLiteral("subtitle"), at + 1, data)},
            {listingFieldValue(QStringLiteral("title"), at, data), listingFieldValue(QStringLiteral("subtitle"), at, data)},
            data.isCompetitor};
}

ChangesCard::ChangesCard(const ReleasesPayload &data, std::size_t index, const TrackedApp &app,
                         const QString &serviceName, QWidget *parent)
    : Card(16, 16, parent), m_serviceName(serviceName)
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(12);
    // The card is as tall as its content at its width; a layout aligned to the top would stop at the
    // height its one-line hints add up to, and squeeze a listing text that wraps to two lines.
    layout->setAlignment(Qt::Alignment());
    // Made before the header, which takes it as its trailing widget; setInput later changes its
    // text directly.
    m_status = new RDTag(QString(), RDColor::secondary, this);
    m_header = new RDCardHeader(std::nullopt, QString(), std::nullopt, m_status, this);
    layout->addWidget(m_header);
    m_before = new ReleaseListingRow(app.iconUrl, {}, QStringLiteral("Before"), {}, RDColor::bad, true, this);
    layout->addWidget(m_before);
    m_after = new ReleaseListingRow(app.iconUrl, {}, std::nullopt, {}, RDColor::good, false, this);
    layout->addWidget(m_after);
    m_keywords = new KeywordsFieldRow(std::nullopt, std::nullopt, std::nullopt, false, serviceName, this);
    layout->addWidget(m_keywords);
    layout->addWidget(cardDivider(this));
    // The strip depends on the event and the competitor flag together, so both travel as one value
    // to the function that makes it.
    m_impact = new DrawnBlock<std::pair<ChangeEvent, bool>>(
        QString(), [](const std::pair<ChangeEvent, bool> &read, QWidget *parent) -> QWidget * {
            return new ImpactStrip(read.first, read.second, parent);
        }, this);
    layout->addWidget(m_impact);
    // Has to come last, as setInput writes to the widgets made above.
    setInput(ChangesCardInput::of(data, index));
}

void ChangesCard::setInput(const ChangesCardInput &input)
{
    if (m_input == input)
        return;
    m_input = input;
    const ChangeEvent &event = input.event;
    // An event without a version has no label to name it by, so its day stands in the title.
    const QString title = event.version ? QStringLiteral("Changes in ") + eventLabel(event)
                                        : QStringLiteral("Changes on ") + dayText(event.date);
    m_header->setInput({std::nullopt, title, releaseDateLabel(event.date, event.dateKind)});
    m_header->setToolTip(dateKindHelp(event.dateKind));
    m_status->setText(impactStatusLabel(event.impact));

    // One pass sorts the changes: title and subtitle decide whether two listing rows show,
    // keywords go to their own row, and the other fields' words are gathered as marks.
    bool listingChanged = false;
    std::optional<FieldChange> keywordsChange;
    std::map<QString, QStringList> removedMarks, addedMarks;
    for (const FieldChange &change : event.changes) {
        if (change.field == QLatin1String("title") || change.field == QLatin1String("subtitle"))
            listingChanged = true;
        // Only the first keywords change is kept. The continue also keeps keywords out of the
        // marks and leaves listingChanged alone, so an event that changed just its keywords shows
        // one listing row, "Unchanged".
        if (change.field == QLatin1String("keywords")) {
            if (!keywordsChange)
                keywordsChange = change;
            continue;
        }
        // Appended, not assigned, so two changes of the same field in one event both keep their
        // marked words.
        removedMarks[change.field] += change.removed;
        addedMarks[change.field] += change.added;
    }
    // Without a listing change one row shows the listing as it stands.
    if (listingChanged)
        m_before->setInput({input.before, QStringLiteral("Before"), removedMarks});
    // While hidden the row keeps its earlier input, which never shows: whenever the row is
    // visible, it has just been given the new one.
    m_before->setVisible(listingChanged);
    if (listingChanged)
        m_after->setInput({input.after, QStringLiteral("After"), addedMarks});
    else
        m_after->setInput({input.after, QStringLiteral("Unchanged"), {}});
    // A keywords change alone does not bring the row up: a competitor's event, or one that did not
    // change the version, leaves it hidden.
    const bool showsKeywords = !input.isCompetitor && event.versionChanged;
    if (showsKeywords)
        m_keywords->setInput({event.keywordsField, keywordsChange, event.version, false, m_serviceName});
    m_keywords->setVisible(showsKeywords);
    m_impact->setInput({event, input.isCompetitor});
}

RankMovesCard::RankMovesCard(const ChangeEvent &event, QWidget *parent) : Card(16, 16, parent)
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(10);
    m_header = new RDCardHeader(std::nullopt, QString(), std::nullopt, nullptr, this);
    layout->addWidget(m_header);
    // Without a summary the function returns null, so there is no bar to draw until ranks have
    // been read.
    m_bar = new DrawnBlock<std::optional<ImpactSummary>>(
        QString(), [](const std::optional<ImpactSummary> &summary, QWidget *parent) -> QWidget * {
            return summary ? new MovementBar(*summary, parent) : nullptr;
        }, this);
    layout->addWidget(m_bar);
    m_empty = cardText(QString(), 13, QFont::Normal, RDColor::muted, this);
    m_empty->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(m_empty);
    // The rows get a container of their own, so that fillRows can delete its direct children
    // without touching the rest of the card, and the spring can move its height alone.
    m_rows = new QWidget(this);
    bareColumn(m_rows, 0);
    layout->addWidget(m_rows);
    setInput(event.impact);
}

void RankMovesCard::setInput(const Impact &impact)
{
    if (m_impact == impact)
        return;
    m_impact = impact;
    // The list and the read flag are stored first because the link, the empty text and fillRows
    // below depend on them. The open state is not reset, so a list the user opened stays open when
    // new data arrives.
    m_list = rankMovesList(impact);
    m_hasRead = impact.hasRead();
    const ImpactSummary &summary = impact.summary;
    std::optional<QString> subtitle;
    // Three climbs, two falls and ten steady searches read "3 up, 2 down, 10 steady". Before a
    // read there are no moves to count, so the subtitle stays unset.
    if (m_hasRead)
        subtitle = plainIntegerText(climbsOf(summary)) + QStringLiteral(" up, ") + plainIntegerText(fallsOf(summary))
            + QStringLiteral(" down, ") + plainIntegerText(summary.steady) + QStringLiteral(" steady");
    m_header->setInput({std::nullopt, m_hasRead ? QStringLiteral("Rank moves") : QStringLiteral("Searches to watch"),
                        subtitle});
    // The link is made the first time a list exceeds the cap and is then kept, so its click is
    // connected once; shorter lists merely hide it. It starts without a text, which fillRows sets.
    if (m_list.size() > rankMovesCap && !m_toggle) {
        m_toggle = new RDLink(QString(), this);
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { setShowsAll(!m_all); });
        m_header->setTrailing(m_toggle);
    }
    if (m_toggle)
        m_toggle->setVisible(m_list.size() > rankMovesCap);
    m_bar->setInput(m_hasRead ? std::optional<ImpactSummary>(summary) : std::nullopt);
    // A missing baseline is tested first, so its message wins even if the impact counts as read.
    const QString empty = impact.status == QLatin1String("no-baseline")
        ? QStringLiteral("No rank data before this release")
        : (m_hasRead ? QStringLiteral("No searches moved") : impactStatusLabel(impact));
    m_empty->setText(m_list.empty() ? empty : QString());
    m_empty->setVisible(m_list.empty());
    m_rows->setVisible(!m_list.empty());
    // Called directly, without the spring: new data changes the height at once, and only the link
    // animates it.
    fillRows();
}

void RankMovesCard::setShowsAll(bool all)
{
    if (all == m_all)
        return;
    m_all = all;
    // Taken before fillRows replaces the rows, because the spring starts from the height they had.
    const int before = m_rows->height();
    fillRows();
    // The rows are in place at once; the list's height follows on a quick, barely bouncing spring.
    if (!m_list.empty())
        springHeightFrom(m_rows, before, rankMovesSpringResponse, rankMovesSpringDamping);
}

void RankMovesCard::fillRows()
{
    // The rows are read-only texts and chips, drawn again for what is shown; the link that opens them
    // sits in the header and stays.
    qDeleteAll(m_rows->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The unchecked cast relies on the constructor having given m_rows a vertical box layout
    // through bareColumn.
    auto *column = static_cast<QVBoxLayout *>(m_rows->layout());
    // With 12 searches this is 8 while closed and 12 once open; with 5 it is 5 either way.
    const std::size_t shown = m_all ? m_list.size() : std::min<std::size_t>(m_list.size(), rankMovesCap);
    m_shown = static_cast<int>(shown);
    if (m_toggle) {
        // The text says what a click will do, not the present state: "Fewer" while open, "All 12"
        // while closed. Its width changes with it, so the header's layout has to be told.
        m_toggle->setText(m_all ? QStringLiteral("Fewer")
                                : QStringLiteral("All ") + plainIntegerText(static_cast<std::int64_t>(m_list.size())));
        m_toggle->updateGeometry();
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const KeywordImpact &keyword = m_list[i];
        // Dividers stand only between rows, so 8 rows have 7. They are direct children of m_rows
        // too and go with the rows at the next fill.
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
        // The term takes the row's spare width, which pushes the chips and the change to the right
        // edge.
        line->addWidget(term, 1);
        line->addSpacing(8);
        line->addWidget(new ReleaseRankChip(keyword.rankBefore(), row));
        // Without a read there is no later rank to compare, so the row ends at the rank before the
        // release.
        if (m_hasRead) {
            line->addWidget(cardText(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, row));
            line->addWidget(new ReleaseRankChip(keyword.rankAfter(), row));
            auto *change = cardText(moveChangeText(keyword), 12, QFont::DemiBold, moveTone(keyword), row, true);
            change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A fixed width keeps this column equally wide in rows with different texts, so the
            // chips before it do not shift with "New" or a long figure.
            change->setFixedWidth(46);
            line->addWidget(change);
        }
        column->addWidget(row);
    }
    // Rows added to a card on screen would only show on the next turn of the event loop.
    for (QWidget *row : m_rows->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        row->show();
    m_rows->updateGeometry();
}

} // namespace velmora::releases
