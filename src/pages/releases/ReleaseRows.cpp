/*
 * Builds the rows and blocks that show a release: listing lines with marked words, the keywords
 * field, rank chips, the movement bar, the impact columns, rival rows and the baseline card. Rows
 * that can change build their widgets empty in the constructor and end it with setInput, so the
 * first feed and later ones take the same path and the widgets stay in place. Listing text is
 * first cut into pieces, and the shown string and its mark positions both come from that one list,
 * which keeps them in step. The movement bar and its legend likewise read one segment list and
 * skip the same empty segments. The impact columns, by contrast, are built once from a change
 * event, with their figures taken from releaseMetrics.
 */
#include "pages/releases/ReleaseRows.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/RunsLabel.h"
#include "design/SelectableText.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/releases/ImpactColumns.h"
#include "pages/releases/ReleaseTexts.h"
#include "platform/WebLink.h"
#include "service/TextTrim.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace velmora::releases {

namespace {

// An address that is missing or that isWebLink turns down gives nullopt, so AppIconView is handed
// only a web link or nothing.
std::optional<QUrl> releaseIconUrl(const std::optional<QString> &address)
{
    if (!address)
        return std::nullopt;
    const QUrl url(*address);
    return isWebLink(url) ? std::optional<QUrl>(url) : std::nullopt;
}

TextLabel *releaseText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                       bool mono = false)
{
    return new TextLabel(text, uiFont(size, weight, 0.0, mono), colour, parent);
}

void releaseWrap(TextLabel *label)
{
    // The size policy is set after the line mode so that this policy is the one that stands. Its
    // height-for-width flag lets a layout ask how tall the wrapped text is at the width it gets.
    label->setLines(TextLabel::Lines::wrap);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
}

// A label column 110 wide on the left, the content stacked at its right.
QVBoxLayout *releaseFieldRow(QWidget *owner, const QString &label)
{
    auto *row = bareRow(owner, 12);
    auto *name = releaseText(label, 12, QFont::Medium, RDColor::secondary, owner);
    name->setFixedWidth(110);
    row->addWidget(name, 0, Qt::AlignTop);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(4);
    // The stretch of 1 gives the content all width beyond the fixed label column. The returned
    // layout already belongs to the row, so callers only add widgets to it.
    row->addLayout(content, 1);
    return content;
}

// A capsule chip of a word that a change added or removed.
class RelChip final : public QWidget
{
public:
    RelChip(const QString &text, DynamicColor tint, QWidget *parent)
        : QWidget(parent), m_text(text), m_tint(tint)
    {
        setToolTip(plainToolTip(text));
        setMinimumWidth(sizeHint().width()); // a word is shown whole, even past the end of its row
    }
    // Measures with the same style that paintEvent draws with. A change of font or padding in one
    // must reach the other, or the word no longer fits its capsule.
    QSize sizeHint() const override { return capsuleSize(m_text, style()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), m_text, style());
    }

private:
    // Made anew on each call, so the tint is resolved from the dynamic colour at paint time and
    // not frozen at construction.
    CapsuleStyle style() const { return tintedCapsuleStyle(m_tint.color(), uiFont(11, QFont::Medium)); }

private:
    QString m_text;
    DynamicColor m_tint;
};

} // namespace

// Cuts the text at white space into words and single spaces, flagging the words found in
// markedWords. Each space is a piece of its own, so joining the pieces gives back the text, apart
// from line breaks, which turn into spaces. For example, "New\r\nApp" gives the pieces "New", " "
// and "App".
std::vector<ListingPiece> listingPieces(const QString &text, const QStringList &markedWords)
{
    // The marks are lowercased once here, and each word of the text goes through normalizedWord
    // before the lookup. The piece keeps the word as written, so only the comparison is
    // normalized.
    QStringList marks;
    for (const QString &word : markedWords)
        marks << word.toLower();
    std::vector<ListingPiece> pieces;
    QString word;
    // Closes the word gathered so far. The empty check matters for runs of spaces and for leading
    // or trailing ones, which would otherwise add empty pieces.
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        pieces.push_back({word, marks.contains(normalizedWord(word))});
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSpace()) {
            word += c;
            continue;
        }
        flush();
        if (c == QLatin1Char('\n') && i > 0 && text.at(i - 1) == QLatin1Char('\r'))
            continue; // one break, one space
        // A listing field is one line: a break the service lets through reads as a space.
        const bool lineBreak = c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph
            || (c.category() == QChar::Other_Control && c != QLatin1Char('\t'));
        pieces.push_back({lineBreak ? QStringLiteral(" ") : QString(c), false});
    }
    // The loop flushes only at a space, so a word that ends the text is still held here and would
    // be lost without this call.
    flush();
    return pieces;
}

QString listingPiecesText(const std::vector<ListingPiece> &pieces)
{
    QString text;
    for (const ListingPiece &piece : pieces)
        text += piece.text;
    return text;
}

// Turns marked pieces into ranges by adding up piece lengths. The positions count QChars in the
// string listingPiecesText makes from the same pieces: in "Habit Tracker" with the second word
// marked, the mark starts at 6 and is 7 long.
QList<SelectableText::Mark> listingMarks(const std::vector<ListingPiece> &pieces, DynamicColor tone, bool strike)
{
    QList<SelectableText::Mark> marks;
    int at = 0;
    for (const ListingPiece &piece : pieces) {
        const int length = int(piece.text.size());
        if (piece.marked)
            marks.append({at, length, tone, tone.withAlpha(0.14), strike});
        // Runs for unmarked pieces too, since spaces and plain words also move the start of the
        // next mark.
        at += length;
    }
    return marks;
}

namespace {

// A listing field's line, at most two lines; its text and marks come with each feed.
SelectableText *listingLine(const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *line = new SelectableText(QString(), font, colour, parent);
    line->setObjectName(QStringLiteral("listingText"));
    line->setMaxLines(2, SelectableText::Overflow::ellipsis);
    return line;
}

// Shows a listing field's text with its marked words tinted (struck through when `strike`). An unchanged
// text keeps its selection.
void showListingLine(SelectableText *line, const QString &text, const QStringList &marks, DynamicColor tone, bool strike)
{
    const std::vector<ListingPiece> pieces = listingPieces(text, marks);
    const QString shown = listingPiecesText(pieces);
    // The text goes in before the marks, because their positions refer to this new text and not to
    // the one shown before.
    line->setText(shown);
    line->setMarks(listingMarks(pieces, tone, strike));
    line->setToolTip(plainToolTip(shown));
}

} // namespace

// The icon, tone and muted look are set here, while the listing, tag and marks go through
// setInput. A muted row also strikes its marked words through, as m_muted is passed on as the
// strike flag.
ReleaseListingRow::ReleaseListingRow(const std::optional<QString> &iconUrl, const ReleaseListing &listing,
                                     const std::optional<QString> &tag, const std::map<QString, QStringList> &marks,
                                     DynamicColor tone, bool muted, QWidget *parent)
    : QWidget(parent), m_tone(tone), m_muted(muted)
{
    auto *row = bareRow(this, 12);
    row->setContentsMargins(12, 12, 12, 12);
    auto *icon = new AppIconView(releaseIconUrl(iconUrl), 40, this);
    if (muted) {
        // The effect fades the icon alone; the muted texts get quieter colours instead.
        // setGraphicsEffect hands the effect to the icon, which deletes it.
        auto *fade = new QGraphicsOpacityEffect(icon);
        fade->setOpacity(0.6);
        icon->setGraphicsEffect(fade);
    }
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    m_title = listingLine(uiFont(13.5, QFont::DemiBold), muted ? RDColor::secondary : RDColor::ink, this);
    texts->addWidget(m_title);
    m_subtitle = listingLine(uiFont(12.5), muted ? RDColor::muted : RDColor::secondary, this);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    m_tag = new RDTag(QString(), RDColor::secondary, this);
    row->addWidget(m_tag, 0, Qt::AlignVCenter);
    // Must stay last: setInput writes to m_title, m_subtitle and m_tag, which have to exist by
    // then.
    setInput({listing, tag, marks});
}

// Does nothing when the input equals the last one.
void ReleaseListingRow::setInput(const Input &input)
{
    // m_fed lets the first feed through even when it equals a default Input. Without it, a listing
    // with no title, subtitle or tag could be taken for unchanged and its placeholder texts would
    // not appear.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    // Looks up the marked words by field name. A field without an entry has no marks, and find is
    // needed because the map is const, which rules out operator[].
    const auto marksOf = [&](const char *field) {
        const auto it = input.marks.find(QString::fromLatin1(field));
        return it == input.marks.end() ? QStringList() : it->second;
    };
    // The placeholder stands in only for a title that is absent; an empty string is shown as it
    // is.
    showListingLine(m_title, input.listing.title.value_or(QStringLiteral("Unknown title")), marksOf("title"), m_tone,
                    m_muted);
    showListingLine(m_subtitle, input.listing.subtitle.value_or(QStringLiteral("No subtitle")), marksOf("subtitle"),
                    m_tone, m_muted);
    m_tag->setText(input.tag.value_or(QString()));
    m_tag->setVisible(input.tag.has_value());
}

void ReleaseListingRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::page.color());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// Without a version the sentence reads "Not recorded for v?", so the question mark takes the
// number's place.
QString keywordsNotRecordedText(const std::optional<QString> &version, const QString &serviceName)
{
    return QStringLiteral("Not recorded for v") + version.value_or(QStringLiteral("?"))
        + QStringLiteral(". Add what you submitted in App Store Connect on ") + serviceName
        + QStringLiteral(" to see which keywords it helped or hurt.");
}

// Puts a zero-width space after each comma, which lets a field written without spaces wrap there.
// "a,b,c" grows from 5 to 7 characters but looks the same, so code that needs the real value must
// use the original string, as the tooltip does.
QString commaBreakable(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
}

// Lays out the value, the chips and the note one under another, then leaves the choice of what is
// shown to setInput.
KeywordsFieldRow::KeywordsFieldRow(const std::optional<KeywordsFieldState> &state,
                                   const std::optional<FieldChange> &change, const std::optional<QString> &version,
                                   bool isBaseline, const QString &serviceName, QWidget *parent)
    : QWidget(parent)
{
    auto *content = releaseFieldRow(this, QStringLiteral("Keywords field"));
    // Selectable, so the field can be copied back into App Store Connect; it wraps at its commas.
    m_value = new SelectableText(QString(), uiFont(11, QFont::Normal, 0.0, true), RDColor::ink, this);
    m_value->setObjectName(QStringLiteral("keywordsFieldValue"));
    content->addWidget(m_value);
    m_chips = new DrawnBlock<std::pair<QStringList, QStringList>>(QString(), [](const auto &words, QWidget *parent) -> QWidget * {
        // The first list holds the added words and the second the removed ones. With both empty
        // the builder returns null, so there is no chip widget at all for a field that did not
        // change.
        if (words.first.isEmpty() && words.second.isEmpty())
            return nullptr;
        auto *chips = new QWidget(parent);
        auto *flow = new FlowLayout(4, chips);
        for (const QString &word : words.first)
            flow->addWidget(new RelChip(QStringLiteral("+ ") + word, RDColor::good, chips));
        for (const QString &word : words.second)
            flow->addWidget(new RelChip(QStringLiteral("\u2212 ") + word, RDColor::bad, chips));
        return chips;
    }, this);
    content->addWidget(m_chips);
    m_note = releaseText(QString(), 10.5, QFont::Normal, RDColor::muted, this);
    releaseWrap(m_note);
    content->addWidget(m_note);
    setInput({ state, change, version, isBaseline, serviceName });
}

// Picks one of three states. A change shows the new value with its word chips and no note; a
// recorded value without a change shows the value and, outside the baseline, a note on the
// previous version; anything else shows only the "Not recorded" note. Each widget is written in
// every case, so nothing stays from an earlier feed.
void KeywordsFieldRow::setInput(const Input &input)
{
    m_input = input;
    const std::optional<KeywordsFieldState> &state = input.state;
    // Both the kind and a value are required: a state of kind "recorded" that carries no value
    // falls through to the "Not recorded" note.
    const std::optional<QString> recorded =
        state && state->kind == QLatin1String("recorded") ? state->value : std::nullopt;
    std::optional<QString> value;
    std::pair<QStringList, QStringList> words;
    std::optional<QString> note;
    // The change is tested before the state, so its value wins when both are given.
    if (input.change) {
        value = input.change->after;
        words = { input.change->added, input.change->removed };
    } else if (recorded) {
        value = *recorded;
        // The baseline gets no note, since there is no earlier version to compare it with.
        if (!input.isBaseline) {
            note = state->previousRecorded == false
                ? QStringLiteral("Previous version's keywords aren't recorded, so there's nothing to compare against.")
                : QStringLiteral("Same as the previous version.");
        }
    } else {
        note = keywordsNotRecordedText(input.version, input.serviceName);
    }
    // setText keeps the selection while the text stays as it was.
    m_value->setText(commaBreakable(value.value_or(QString())));
    m_value->setToolTip(plainToolTip(value.value_or(QString())));
    m_value->setVisible(value.has_value());
    // The words are still an empty pair unless there was a change, and passing that pair on
    // replaces the chips of an earlier feed.
    m_chips->setInput(words);
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
}

ReleaseRankChip::ReleaseRankChip(std::optional<std::int64_t> rank, QWidget *parent)
    : QWidget(parent), m_rank(rank)
{
    // Fixed both ways, so a layout keeps the chip at its sizeHint instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReleaseRankChip::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(12, QFont::DemiBold, 0.0, true));
    // The text's width is rounded up and given 8 for padding, with 34 as the least. A text 20.3
    // wide needs 21 + 8 = 29 and gets 34, while one 30.2 wide gets 31 + 8 = 39. The font must
    // match the one in paintEvent.
    return QSize(std::max(34, int(std::ceil(metrics.horizontalAdvance(rankChipText(m_rank)))) + 8), 22);
}

void ReleaseRankChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Ranks up to and including 10 get the accent colours. Rank 11 is ink on the track colour, and
    // a missing rank is muted on that same fill.
    const bool top = m_rank && *m_rank <= 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush((top ? RDColor::accentSoft : RDColor::track).color());
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
    painter.setPen((top ? RDColor::accent : (m_rank ? RDColor::ink : RDColor::muted)).color());
    painter.setFont(uiFont(12, QFont::DemiBold, 0.0, true));
    painter.drawText(rect(), Qt::AlignCenter, rankChipText(m_rank));
}

namespace {

// One part of the movement bar, with the fill it has in the bar and the words it has in the
// legend.
struct MovementSegment
{
    std::int64_t count;
    DynamicColor colour;
    QString label;
};

// The single source for the order, colours and labels of the bar and its legend. It returns all
// five segments, zero counts included, so each reader has to skip the empty ones itself. New and
// dropped keywords use paler shades of the good and bad colours.
std::vector<MovementSegment> movementSegments(const ImpactSummary &s)
{
    const auto n = [](std::int64_t v) { return plainIntegerText(v); };
    return {{s.up, RDColor::good, text::up + QLatin1Char(' ') + n(s.up) + QStringLiteral(" up")},
            {s.entered, RDColor::good.withAlpha(0.55), n(s.entered) + QStringLiteral(" new")},
            {s.steady, RDColor::track, n(s.steady) + QStringLiteral(" steady")},
            {s.down, RDColor::bad, text::down + QLatin1Char(' ') + n(s.down) + QStringLiteral(" down")},
            {s.dropped, RDColor::bad.withAlpha(0.55), n(s.dropped) + QStringLiteral(" out")}};
}

} // namespace

std::vector<qreal> MovementBar::segmentWidths(const ImpactSummary &summary, qreal width)
{
    std::vector<double> counts;
    for (const MovementSegment &segment : movementSegments(summary)) {
        if (segment.count > 0)
            counts.push_back(static_cast<double>(segment.count));
    }
    // With no positive count the sum is 0; the total then becomes 1 and the result is an empty
    // list.
    const double sum = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double total = sum < 1 ? 1 : sum;
    // One point between neighbours; a segment never narrower than two points, however small its count.
    const qreal shared = std::max<qreal>(0, width - qreal(counts.size()) + 1);
    std::vector<qreal> widths;
    for (const double count : counts)
        widths.push_back(std::max<qreal>(2, shared * count / total));
    return widths;
}

class MovementBar::Bar final : public QWidget
{
public:
    Bar(const ImpactSummary &summary, QWidget *parent) : QWidget(parent), m_summary(summary)
    {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        // The clip rounds the outer ends of the bar while the joints inside stay straight. It also
        // cuts off what the minimum widths push past the right edge.
        painter.setClipPath(clip);
        const std::vector<qreal> widths = segmentWidths(m_summary, width());
        qreal x = 0;
        // Indexes the widths, not the segments, so it moves on only when a segment is drawn. The
        // skip below must match the one in segmentWidths, or colours and widths no longer pair up.
        std::size_t i = 0;
        for (const MovementSegment &segment : movementSegments(m_summary)) {
            if (segment.count <= 0)
                continue;
            painter.fillRect(QRectF(x, 0, widths[i], height()), segment.colour.color());
            // The extra 1 is the gap that segmentWidths set aside between neighbours.
            x += widths[i++] + 1;
        }
    }

private:
    ImpactSummary m_summary;
};

MovementBar::MovementBar(const ImpactSummary &summary, QWidget *parent) : QWidget(parent)
{
    auto *column = bareColumn(this, 6);
    column->addWidget(new Bar(summary, this));
    auto *legend = new RunsLabel(uiFont(11, QFont::Normal, 0.0, true), this);
    legend->setObjectName(QStringLiteral("movementLegend"));
    std::vector<RunsLabel::Run> runs;
    for (const MovementSegment &segment : movementSegments(summary)) {
        if (segment.count <= 0)
            continue;
        // The dot goes before every run but the first, so skipped segments leave no stray
        // separators at either end.
        if (!runs.empty())
            runs.push_back({QStringLiteral("  \u00B7  "), RDColor::muted});
        // The steady grey is a fill colour; as text it would be too faint to read.
        runs.push_back({segment.label, segment.colour == RDColor::track ? RDColor::muted : segment.colour});
    }
    legend->setRuns(std::move(runs));
    column->addWidget(legend);
}

namespace {

// The value of a pending read's column: what it was before, and an arrow to what is not in yet.
std::optional<QString> pendingBefore(const ChangeEvent &event, RelMetric::Kind kind)
{
    // Traffic figures may be missing, and then there is no value to show. The top 10 count comes
    // from the impact summary and is there for any event.
    switch (kind) {
    case RelMetric::Kind::downloads:
        if (event.traffic && event.traffic->downloads)
            return dailyCountText(event.traffic->downloads->before);
        return std::nullopt;
    case RelMetric::Kind::conversion:
        if (event.traffic && event.traffic->conversion)
            return conversionPercentText(event.traffic->conversion->before);
        return std::nullopt;
    case RelMetric::Kind::top10:
        return plainIntegerText(event.impact.summary.top10Before);
    }
    return std::nullopt;
}

QWidget *impactColumnIcon(RelMetric::Kind kind, QWidget *parent)
{
    switch (kind) {
    case RelMetric::Kind::downloads:
        return new StepIcon(stepIconStyle(FunnelStep::downloads, 20), parent);
    case RelMetric::Kind::conversion:
        return new StepPair(FunnelStep::impressions, FunnelStep::downloads, parent);
    case RelMetric::Kind::top10:
        return new StepIcon(StepIconStyle{QStringLiteral("trophy"), RDColor::accent, RDColor::accentSoft, 20}, parent);
    }
    return nullptr;
}

// Tries three forms in turn: the metric's span with its change, then, for a pending event, the
// earlier value with an arrow to a dot, and last a dash. A metric that is present wins even while
// the event is still pending.
QWidget *impactColumnValue(const ChangeEvent &event, const std::vector<RelMetric> &metrics, RelMetric::Kind kind,
                           QWidget *parent)
{
    const QFont valueFont = uiFont(17, QFont::DemiBold, 0.0, true);
    const auto metric = std::find_if(metrics.begin(), metrics.end(), [kind](const RelMetric &m) { return m.kind == kind; });
    if (metric != metrics.end()) {
        auto *value = new QWidget(parent);
        auto *row = bareRow(value, 6);
        auto *span = new TextLabel(metric->span, valueFont, RDColor::ink, value);
        span->setObjectName(QStringLiteral("impactSpan"));
        span->setMinScale(0.6); // the figure shrinks before anything is cut
        row->addWidget(span, 0, Qt::AlignBaseline);
        // A flat metric shows its span alone. Otherwise the arrow gives the direction, and the
        // good or bad colour is used only when the change counts as meaningful; if not, it is
        // muted.
        if (metric->tone != RelTone::flat) {
            const bool up = metric->tone == RelTone::up;
            const DynamicColor colour = !metric->meaningful ? RDColor::muted : up ? RDColor::good : RDColor::bad;
            auto *change = new TextLabel((up ? text::up : text::down) + QLatin1Char(' ') + metric->change,
                                         uiFont(12, QFont::DemiBold, 0.0, true), colour, value);
            change->setObjectName(QStringLiteral("impactChange"));
            // The change label holds its full width, so in a narrow column it is the span that
            // gives way, down to 0.6 of its size of 17, about 10.
            change->setKeepsIdealWidth(true);
            row->addWidget(change, 0, Qt::AlignBaseline);
        }
        row->addStretch(1);
        return value;
    }
    if (event.impact.status == QLatin1String("pending")) {
        // A pending event whose earlier figure is missing falls through to the dash below.
        if (const std::optional<QString> before = pendingBefore(event, kind)) {
            auto *pending = new RunsLabel(valueFont, parent);
            pending->setObjectName(QStringLiteral("impactPending"));
            pending->setRuns({{*before + QStringLiteral(" \u2192 "), RDColor::ink, QFont::DemiBold},
                              {QStringLiteral("\u00B7"), RDColor::muted, QFont::DemiBold}});
            return pending;
        }
    }
    auto *none = new TextLabel(text::dash, valueFont, RDColor::muted, parent);
    none->setObjectName(QStringLiteral("impactNone"));
    none->setToolTip(QStringLiteral("No App Store Connect data for these days"));
    return none;
}

} // namespace

// Picks the columns from two facts: whose app it is and whether there are ranks from before the
// change. An own app with a baseline gets three columns, a competitor with one gets only Top 10,
// and an own app without one gets the two traffic columns as long as some metric exists.
ImpactStrip::ImpactStrip(const ChangeEvent &event, bool isCompetitor, QWidget *parent) : QWidget(parent)
{
    const bool noBaseline = event.impact.status == QLatin1String("no-baseline");
    const std::vector<RelMetric> metrics = releaseMetrics(event);
    auto *row = new ImpactColumnsLayout(this);
    // Height for width lets the strip's height follow its layout, which may need a different
    // height at another width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (noBaseline && metrics.empty())
        return; // nothing to read at all
    std::vector<std::pair<RelMetric::Kind, QString>> columns;
    if (!isCompetitor) {
        columns.emplace_back(RelMetric::Kind::downloads, QStringLiteral("Downloads a day"));
        columns.emplace_back(RelMetric::Kind::conversion, QStringLiteral("Conversion"));
    }
    // Without ranks from before the change there is nothing to count the top 10 against.
    if (!noBaseline)
        columns.emplace_back(RelMetric::Kind::top10, QStringLiteral("Top 10"));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto &[kind, label] = columns[i];
        QWidget *divider = nullptr;
        // The first column is added with a null divider, as a divider only separates a column from
        // the one before it.
        if (i > 0) {
            divider = new QWidget(this);
            divider->setObjectName(QStringLiteral("impactDivider"));
            divider->setAutoFillBackground(true);
            setWidgetColour(divider, QPalette::Window, RDColor::border);
        }
        auto *column = new QWidget(this);
        column->setObjectName(QStringLiteral("impactColumn"));
        auto *stack = bareColumn(column, 6);
        // This layout has no widget of its own, so the icon and title are given the column as
        // parent directly; addLayout then puts the layout under the stack.
        auto *header = bareRow(nullptr, 6);
        header->addWidget(impactColumnIcon(kind, column), 0, Qt::AlignVCenter);
        auto *title = releaseText(label, 12, QFont::Medium, RDColor::secondary, column);
        title->setObjectName(QStringLiteral("impactHeader"));
        header->addWidget(title, 0, Qt::AlignVCenter);
        header->addStretch(1);
        stack->addLayout(header);
        stack->addWidget(impactColumnValue(event, metrics, kind, column));
        row->addColumn(column, divider);
    }
}

// Shows the icon, then the shortened name with the version, then the day. The stretch at the end
// keeps them together at the left.
RivalRow::RivalRow(const ReleaseRivalMark &mark, QWidget *parent) : QWidget(parent)
{
    auto *row = bareRow(this, 6);
    row->setContentsMargins(14, 4, 0, 4);
    row->addWidget(new AppIconView(releaseIconUrl(mark.iconUrl), 16, this));
    row->addWidget(releaseText(shortAppName(mark.name) + QStringLiteral(" v") + mark.version, 12, QFont::Medium,
                               RDColor::secondary, this));
    row->addWidget(releaseText(dayText(mark.date), 11, QFont::Normal, RDColor::muted, this));
    row->addStretch(1);
    setToolTip(QStringLiteral("Rival update"));
}

namespace {

constexpr int kBaselineHeader = 40; // date, flag and header line up on it

// The rail beside the baseline: a flag at the height of the header and no line above or below it.
class BaselineFlag final : public QWidget
{
public:
    explicit BaselineFlag(QWidget *parent) : QWidget(parent) { setFixedWidth(28); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn in the top 40 points and not the full height, so the flag stays level with the
        // header however tall the card grows.
        drawSymbol(painter, QStringLiteral("flag.fill"), QRectF(0, 0, width(), kBaselineHeader), 10, RDColor::muted.color());
    }
};

// The baseline's card: the card colour inside a one-point border, corners of 16.
class BaselineCard final : public QWidget
{
public:
    explicit BaselineCard(QWidget *parent) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), CardLook{16, RDColor::card.color(), RDColor::border.color(), 1, 0});
    }
};

} // namespace

// A listing field as first recorded: its text to select and copy, or a muted "Unknown".
class BaselineRow::Field final : public QWidget
{
public:
    // Makes both the value and the "Unknown" label; setValue then shows exactly one of them.
    Field(const QString &label, QWidget *parent) : QWidget(parent)
    {
        QVBoxLayout *content = releaseFieldRow(this, label);
        m_value = new SelectableText(QString(), uiFont(13), RDColor::ink, this);
        m_value->setObjectName(QStringLiteral("baselineValue"));
        content->addWidget(m_value);
        m_unknown = releaseText(QStringLiteral("Unknown"), 13, QFont::Normal, RDColor::muted, this);
        content->addWidget(m_unknown);
    }

    void setValue(const std::optional<QString> &value)
    {
        // An empty string counts as unknown, the same as a missing value.
        const bool known = value && !value->isEmpty();
        // Run through listingPieces without marks just to turn line breaks into spaces, so the
        // baseline text reads like the listing rows.
        m_value->setText(known ? listingPiecesText(listingPieces(*value, {})) : QString());
        m_value->setVisible(known);
        m_unknown->setVisible(!known);
    }

private:
    SelectableText *m_value;
    TextLabel *m_unknown;
};

// Three parts side by side: the date, the flag and a card that takes the remaining width. The card
// holds the header, the title and subtitle fields and the keywords row.
BaselineRow::BaselineRow(const Baseline &baseline, bool isCompetitor, const QString &serviceName, QWidget *parent)
    : QWidget(parent)
{
    auto *row = bareRow(this, 0);
    m_date = releaseText(QString(), 12, QFont::Normal, RDColor::muted, this, true);
    m_date->setObjectName(QStringLiteral("baselineDate"));
    // The date box is as tall as the header's minimum height, and both are centred on it. This
    // lines them up only while the card's top margin stays 0.
    m_date->setFixedSize(52, kBaselineHeader);
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_date, 0, Qt::AlignTop);
    row->addWidget(new BaselineFlag(this));
    row->addSpacing(8);
    auto *card = new BaselineCard(this);
    auto *column = bareColumn(card, 8);
    column->setContentsMargins(14, 0, 14, 14);
    m_header = releaseText(QString(), 13, QFont::Normal, RDColor::secondary, card);
    m_header->setObjectName(QStringLiteral("baselineHeader"));
    m_header->setMinimumHeight(kBaselineHeader);
    column->addWidget(m_header);
    m_title = new Field(QStringLiteral("Title"), card);
    column->addWidget(m_title);
    m_subtitle = new Field(QStringLiteral("Subtitle"), card);
    column->addWidget(m_subtitle);
    // Starts with no state, change or version; the setInput call at the end of this constructor
    // supplies the real ones.
    m_keywords = new KeywordsFieldRow(std::nullopt, std::nullopt, std::nullopt, true, serviceName, card);
    column->addWidget(m_keywords);
    row->addWidget(card, 1);
    setInput({ baseline, isCompetitor, serviceName });
}

// Rewrites every part from the new baseline, keeping the widgets.
void BaselineRow::setInput(const Input &input)
{
    m_input = input;
    const Baseline &baseline = input.baseline;
    m_date->setText(dayText(baseline.date));
    m_date->setToolTip(dateKindHelp(baseline.dateKind));
    // The version is added only when known, as in "First recorded version · v2.1"; without one the
    // header is the bare phrase.
    QString header = baseline.fromHistory ? QStringLiteral("First recorded version") : QStringLiteral("Tracking started");
    if (baseline.version)
        header += QStringLiteral(" \u00B7 v") + *baseline.version;
    m_header->setText(header);
    m_title->setValue(baseline.title);
    m_subtitle->setValue(baseline.subtitle);
    // A competitor's keywords field is not theirs to show.
    m_keywords->setInput({ baseline.keywordsField, std::nullopt, baseline.version, true, input.serviceName });
    // A competitor's row is still fed but hidden, so its contents are current if a later input
    // shows it.
    m_keywords->setVisible(!input.isCompetitor);
}

} // namespace velmora::releases
