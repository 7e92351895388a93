#include "pages/releases/ReleaseRows.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/DayText.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseTexts.h"
#include "platform/WebLink.h"
#include "service/TextTrim.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace velmora::releases {

namespace {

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
    }
    QSize sizeHint() const override { return capsuleSize(m_text, style()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), m_text, style());
    }

private:
    CapsuleStyle style() const { return tintedCapsuleStyle(m_tint.color(), uiFont(11, QFont::Medium)); }

private:
    QString m_text;
    DynamicColor m_tint;
};

} // namespace

std::vector<ListingPiece> listingPieces(const QString &text, const QStringList &markedWords)
{
    QStringList marks;
    for (const QString &word : markedWords)
        marks << word.toLower();
    std::vector<ListingPiece> pieces;
    QString word;
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        pieces.push_back({word, marks.contains(normalizedWord(word))});
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            pieces.push_back({QString(c), false});
        } else {
            word += c;
        }
    }
    flush();
    return pieces;
}

QString highlightedListingText(const std::vector<ListingPiece> &pieces, const QColor &text, const QColor &tone,
                               bool strike)
{
    QColor background = tone;
    background.setAlphaF(0.14f);
    const QString plainStyle = QStringLiteral("color:%1;").arg(text.name(QColor::HexArgb));
    const QString markStyle = QStringLiteral("color:%1;background-color:%2;%3")
                                  .arg(tone.name(QColor::HexArgb), background.name(QColor::HexArgb),
                                       strike ? QStringLiteral("text-decoration:line-through;") : QString());
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">");
    for (const ListingPiece &piece : pieces) {
        html += QStringLiteral("<span style=\"%1\">%2</span>")
                    .arg(piece.marked ? markStyle : plainStyle, piece.text.toHtmlEscaped());
    }
    return html + QStringLiteral("</span>");
}

ListingTextView::ListingTextView(const QString &text, const QStringList &marks, const QFont &font,
                                 DynamicColor colour, DynamicColor tone, bool strike, QWidget *parent)
    : QWidget(parent), m_pieces(listingPieces(text, marks)), m_font(font), m_colour(colour), m_tone(tone),
      m_strike(strike), m_document(new QTextDocument)
{
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(m_font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(plainToolTip(text));
}

ListingTextView::~ListingTextView()
{
    delete m_document;
}

QString ListingTextView::plainText() const
{
    QString text;
    for (const ListingPiece &piece : m_pieces)
        text += piece.text;
    return text;
}

void ListingTextView::prepare(int width) const
{
    m_document->setHtml(highlightedListingText(m_pieces, m_colour.color(), m_tone.color(), m_strike));
    m_document->setTextWidth(width);
}

QSize ListingTextView::sizeHint() const
{
    prepare(-1);
    const QSizeF ideal = m_document->size();
    return QSize(std::min(420, int(std::ceil(ideal.width()))), int(std::ceil(ideal.height())));
}

QSize ListingTextView::minimumSizeHint() const
{
    return QSize(40, QFontMetrics(m_font).height());
}

int ListingTextView::heightForWidth(int width) const
{
    prepare(width);
    // At most two lines.
    const int lines = std::min(2, std::max(1, int(std::round(m_document->size().height() / QFontMetricsF(m_font).lineSpacing()))));
    return int(std::ceil(QFontMetricsF(m_font).lineSpacing() * lines));
}

void ListingTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    prepare(width());
    m_document->drawContents(&painter, QRectF(rect()));
}

ReleaseListingRow::ReleaseListingRow(const std::optional<QString> &iconUrl, const ReleaseListing &listing,
                                     const std::optional<QString> &tag, const std::map<QString, QStringList> &marks,
                                     DynamicColor tone, bool muted, QWidget *parent)
    : QWidget(parent)
{
    auto *row = bareRow(this, 12);
    row->setContentsMargins(12, 12, 12, 12);
    auto *icon = new AppIconView(releaseIconUrl(iconUrl), 40, this);
    if (muted) {
        auto *fade = new QGraphicsOpacityEffect(icon);
        fade->setOpacity(0.6);
        icon->setGraphicsEffect(fade);
    }
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    const auto marksOf = [&](const char *field) {
        const auto it = marks.find(QString::fromLatin1(field));
        return it == marks.end() ? QStringList() : it->second;
    };
    texts->addWidget(new ListingTextView(listing.title.value_or(QStringLiteral("Unknown title")), marksOf("title"),
                                         uiFont(13.5, QFont::DemiBold), muted ? RDColor::secondary : RDColor::ink,
                                         tone, muted, this));
    texts->addWidget(new ListingTextView(listing.subtitle.value_or(QStringLiteral("No subtitle")),
                                         marksOf("subtitle"), uiFont(12.5), muted ? RDColor::muted : RDColor::secondary,
                                         tone, muted, this));
    row->addLayout(texts, 1);
    row->addSpacing(8);
    if (tag)
        row->addWidget(new RDTag(*tag, RDColor::secondary, this), 0, Qt::AlignVCenter);
}

void ReleaseListingRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::page.color());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

QString keywordsNotRecordedText(const std::optional<QString> &version, const QString &serviceName)
{
    return QStringLiteral("Not recorded for v") + version.value_or(QStringLiteral("?"))
        + QStringLiteral(". Add what you submitted in App Store Connect on ") + serviceName
        + QStringLiteral(" to see which keywords it helped or hurt.");
}

QString commaBreakable(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
}

KeywordsFieldRow::KeywordsFieldRow(const std::optional<KeywordsFieldState> &state,
                                   const std::optional<FieldChange> &change, const std::optional<QString> &version,
                                   bool isBaseline, const QString &serviceName, QWidget *parent)
    : QWidget(parent)
{
    auto *content = releaseFieldRow(this, QStringLiteral("Keywords field"));
    const std::optional<QString> recorded =
        state && state->kind == QLatin1String("recorded") ? state->value : std::nullopt;
    const auto addValue = [&](const QString &value) {
        auto *text = releaseText(commaBreakable(value), 11, QFont::Normal, RDColor::ink, this, true);
        releaseWrap(text);
        text->setToolTip(plainToolTip(value));
        content->addWidget(text);
    };
    const auto addNote = [&](const QString &note) {
        auto *text = releaseText(note, 10.5, QFont::Normal, RDColor::muted, this);
        releaseWrap(text);
        content->addWidget(text);
    };
    if (change) {
        addValue(change->after);
        if (!change->added.isEmpty() || !change->removed.isEmpty()) {
            auto *chips = new QWidget(this);
            auto *flow = new FlowLayout(4, chips);
            for (const QString &word : change->added)
                flow->addWidget(new RelChip(QStringLiteral("+ ") + word, RDColor::good, chips));
            for (const QString &word : change->removed)
                flow->addWidget(new RelChip(QStringLiteral("\u2212 ") + word, RDColor::bad, chips));
            content->addWidget(chips);
        }
    } else if (recorded) {
        addValue(*recorded);
        if (!isBaseline) {
            addNote(state->previousRecorded == false
                        ? QStringLiteral("Previous version's keywords aren't recorded, so there's nothing to compare "
                                         "against.")
                        : QStringLiteral("Same as the previous version."));
        }
    } else {
        addNote(keywordsNotRecordedText(version, serviceName));
    }
}

ReleaseRankChip::ReleaseRankChip(std::optional<std::int64_t> rank, QWidget *parent)
    : QWidget(parent), m_rank(rank)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReleaseRankChip::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(12, QFont::DemiBold, 0.0, true));
    return QSize(std::max(34, int(std::ceil(metrics.horizontalAdvance(rankChipText(m_rank)))) + 8), 22);
}

void ReleaseRankChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool top = m_rank && *m_rank <= 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush((top ? RDColor::accentSoft : RDColor::track).color());
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
    painter.setPen((top ? RDColor::accent : (m_rank ? RDColor::ink : RDColor::muted)).color());
    painter.setFont(uiFont(12, QFont::DemiBold, 0.0, true));
    painter.drawText(rect(), Qt::AlignCenter, rankChipText(m_rank));
}

namespace {

struct MovementSegment
{
    std::int64_t count;
    DynamicColor colour;
    QString label;
};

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

std::vector<qreal> MovementBar::segmentWidths(const ImpactSummary &summary, qreal width, qreal minimum)
{
    std::vector<double> counts;
    for (const MovementSegment &segment : movementSegments(summary)) {
        if (segment.count > 0)
            counts.push_back(static_cast<double>(segment.count));
    }
    std::vector<qreal> widths;
    if (counts.empty() || width <= 0)
        return widths;
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const qreal floor = std::min(minimum, width / qreal(counts.size()));
    // Every segment keeps the minimum; the rest of the width is shared by count.
    const qreal spare = width - floor * qreal(counts.size());
    for (const double count : counts)
        widths.push_back(floor + spare * count / total);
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
        painter.setClipPath(clip);
        painter.fillRect(rect(), RDColor::track.color());
        const std::vector<qreal> widths = segmentWidths(m_summary, width(), 3);
        qreal x = 0;
        std::size_t i = 0;
        for (const MovementSegment &segment : movementSegments(m_summary)) {
            if (segment.count <= 0)
                continue;
            painter.fillRect(QRectF(x, 0, widths[i], height()), segment.colour.color());
            x += widths[i++];
        }
    }

private:
    ImpactSummary m_summary;
};

MovementBar::MovementBar(const ImpactSummary &summary, QWidget *parent) : QWidget(parent)
{
    auto *column = bareColumn(this, 6);
    column->addWidget(new Bar(summary, this));
    auto *legend = new QWidget(this);
    auto *flow = new FlowLayout(10, legend);
    for (const MovementSegment &segment : movementSegments(summary)) {
        auto *label = releaseText(segment.label, 11, QFont::Medium,
                                  segment.count > 0 && segment.colour.light != RDColor::track.light ? segment.colour
                                                                                                    : RDColor::muted,
                                  legend);
        flow->addWidget(label);
    }
    column->addWidget(legend);
}

ImpactStrip::ImpactStrip(const ChangeEvent &event, bool isCompetitor, QWidget *parent) : QWidget(parent)
{
    auto *row = bareRow(this, 24);
    const std::vector<RelMetric> metrics = releaseMetrics(event);
    const std::vector<std::pair<RelMetric::Kind, QString>> columns =
        isCompetitor ? std::vector<std::pair<RelMetric::Kind, QString>>{{RelMetric::Kind::top10, QStringLiteral("Top 10")}}
                     : std::vector<std::pair<RelMetric::Kind, QString>>{
                           {RelMetric::Kind::downloads, QStringLiteral("Downloads a day")},
                           {RelMetric::Kind::conversion, QStringLiteral("Conversion")},
                           {RelMetric::Kind::top10, QStringLiteral("Top 10")}};
    for (const auto &[kind, label] : columns) {
        auto *column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(releaseText(label, 11, QFont::Medium, RDColor::muted, this));
        const auto metric = std::find_if(metrics.begin(), metrics.end(),
                                         [kind = kind](const RelMetric &m) { return m.kind == kind; });
        if (metric == metrics.end()) {
            column->addWidget(releaseText(event.impact.status == QLatin1String("pending")
                                              ? QStringLiteral("Results ") + dayText(event.impact.afterRange.start)
                                              : text::dash,
                                          13, QFont::DemiBold, RDColor::muted, this));
        } else {
            const QString after = metric->span.section(QStringLiteral(" \u2192 "), 1);
            column->addWidget(releaseText(after, 15, QFont::DemiBold, RDColor::ink, this, true));
            const DynamicColor tone = metric->tone == RelTone::up ? RDColor::good
                : metric->tone == RelTone::down                 ? RDColor::bad
                                                                : RDColor::muted;
            const QString mark = metric->tone == RelTone::up ? text::up + QLatin1Char(' ')
                : metric->tone == RelTone::down              ? text::down + QLatin1Char(' ')
                                                             : QString();
            auto *change = releaseText(mark + metric->change, 11.5, QFont::Medium, tone, this);
            change->setToolTip(metric->span);
            column->addWidget(change);
        }
        row->addLayout(column);
    }
    row->addStretch(1);
}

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

BaselineRow::BaselineRow(const Baseline &baseline, bool isCompetitor, const QString &serviceName, QWidget *parent)
    : QWidget(parent)
{
    auto *row = bareRow(this, 0);
    auto *date = releaseText(dayText(baseline.date), 11, QFont::Normal, RDColor::muted, this, true);
    date->setFixedWidth(52);
    date->setToolTip(releaseDateLabel(baseline.date, baseline.dateKind));
    row->addWidget(date, 0, Qt::AlignTop);
    row->addSpacing(28);
    auto *card = new QWidget(this);
    auto *column = bareColumn(card, 10);
    column->addWidget(releaseText(baseline.fromHistory ? QStringLiteral("First recorded version")
                                                       : QStringLiteral("Tracking started"),
                                  13, QFont::DemiBold, RDColor::ink, card));
    ReleaseListing listing{baseline.title, baseline.subtitle};
    column->addWidget(new ReleaseListingRow(std::nullopt, listing,
                                            baseline.version ? std::optional<QString>(QLatin1Char('v') + *baseline.version)
                                                             : std::nullopt,
                                            {}, RDColor::good, false, card));
    if (!isCompetitor)
        column->addWidget(new KeywordsFieldRow(baseline.keywordsField, std::nullopt, baseline.version, true,
                                               serviceName, card));
    row->addWidget(card, 1);
}

} // namespace velmora::releases
