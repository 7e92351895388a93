#include "pages/keywords/StatTable.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/DayText.h"
#include "design/FlagPicture.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/PointToolTip.h"
#include "design/StaticLines.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/keywords/RankText.h"
#include "store/TextFormats.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::keywords {

namespace {

constexpr int kStatCountryWidth = 190;

QWidget *statFixedBox(int width, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(width, 1);
    return box;
}

class StatDivider final : public QWidget
{
public:
    explicit StatDivider(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::border.color());
    }
};

TextLabel *statCell(const QString &text, int width, QFont font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget *statHeaderCell(const QString &text, int width, Qt::Alignment alignment, QWidget *parent)
{
    TextLabel *label = makeColumnLabel(text, parent);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A one-line text of a painted cell, drawn as a one-line label of its font and colour would draw it:
// as wide as the text plus two, as tall as the font's line, centred in the cell's height.
// A flag run is drawn from the flag's picture, measured once.
struct StatTextRun
{
    QString text;
    QFont font;
    DynamicColor colour;
    bool flag = false;

    qreal advance() const { return flag ? flagWidth(text, font) : StaticLines::shared().advance(text, font); }
    int idealWidth() const { return qRound(advance()) + 2; }

    void paint(QPainter &painter, int x, int width, int cellHeight) const
    {
        const QFontMetrics metrics(font);
        const QRect where(x, (cellHeight - metrics.height()) / 2, width, metrics.height());
        if (flag) {
            drawFlag(painter, QRectF(where), text, font, colour.color());
            return;
        }
        painter.setPen(colour.color());
        if (advance() <= width) {
            StaticLines::shared().draw(painter, QRectF(where), Qt::AlignLeft | Qt::AlignVCenter, text, font);
            return;
        }
        painter.setFont(font);
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, metrics.elidedText(text, Qt::ElideRight, width));
    }
};

// The country of a row, painted in one widget (every row has one, so widgets per row add up): flag,
// name (cut to fit, whole in its tooltip) and the day it was last checked, 6 apart.
class StatCountryCell final : public QWidget
{
public:
    StatCountryCell(const CountryStat &stat, QWidget *parent)
        : QWidget(parent)
        , m_flag { stat.flag, uiFont(13), RDColor::ink, true }
        , m_name { boundedText(stat.name), uiFont(13, QFont::Medium), RDColor::ink }
        , m_day { checkedOnText(stat.checkedOn), uiFont(10.5, QFont::Normal, 0.0, true), RDColor::muted }
    {
        setFixedWidth(kStatCountryWidth);
        setAccessibleName(stat.flag + QLatin1Char(' ') + stat.name + QLatin1Char(' ') + m_day.text);
    }

    QSize sizeHint() const override { return { kStatCountryWidth, runsHeight() }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const int flag = m_flag.idealWidth();
        const int day = m_day.idealWidth();
        m_flag.paint(painter, 0, flag, height());
        m_name.paint(painter, nameRect().x(), nameRect().width(), height());
        m_day.paint(painter, width() - day, day, height());
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            return answerPointToolTip(this, help, nameRect().contains(help->pos()) ? plainToolTip(m_name.text) : QString());
        }
        return QWidget::event(event);
    }

private:
    QRect nameRect() const
    {
        const int left = m_flag.idealWidth() + 6;
        return QRect(left, 0, std::max(0, width() - left - 6 - m_day.idealWidth()), height());
    }

    int runsHeight() const
    {
        return std::max({ QFontMetrics(m_flag.font).height(), QFontMetrics(m_name.font).height(), QFontMetrics(m_day.font).height() });
    }

    StatTextRun m_flag;
    StatTextRun m_name;
    StatTextRun m_day;
};

// "ranked/checked" at the right of its cell, the count in ink and the rest muted, painted in one widget.
class StatRankedCell final : public QWidget
{
public:
    StatRankedCell(std::int64_t ranked, std::int64_t checked, const QFont &font, QWidget *parent)
        : QWidget(parent)
        , m_ranked { plainIntegerText(ranked), font, RDColor::ink }
        , m_checked { QStringLiteral("/") + plainIntegerText(checked), font, RDColor::muted }
    {
        setFixedWidth(62);
        setAccessibleName(m_ranked.text + m_checked.text);
    }

    QSize sizeHint() const override { return { 62, QFontMetrics(m_ranked.font).height() }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const int ranked = m_ranked.idealWidth();
        const int checked = m_checked.idealWidth();
        const int left = std::max(0, width() - ranked - checked);
        m_ranked.paint(painter, left, ranked, height());
        m_checked.paint(painter, left + ranked, checked, height());
    }

private:
    StatTextRun m_ranked;
    StatTextRun m_checked;
};

} // namespace

TextLabel *makeCountryTag(const QString &text, QWidget *parent)
{
    auto *tag = new TextLabel(text, uiFont(11), RDColor::muted, parent);
    tag->setKeepsIdealWidth(true);
    return tag;
}

QString checkedOnText(const std::optional<QString> &checkedOn)
{
    return checkedOn ? dayText(checkedOn) : QStringLiteral("not checked yet");
}

Top10Bar::Top10Bar(std::int64_t top10, std::int64_t checked, QWidget *parent)
    : QWidget(parent)
    , m_top10(top10)
    , m_checked(checked)
{
    setFixedSize(54, 6);
}

qreal Top10Bar::fillWidth() const
{
    return top10FillWidth(m_top10, m_checked, width());
}

void Top10Bar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, QRectF(rect()), RDColor::track.color());
    const qreal fill = fillWidth();
    if (fill > 0) {
        const qreal radius = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accent.color());
        painter.drawRoundedRect(QRectF(0, 0, fill, height()), std::min(radius, fill / 2), radius);
    }
}

BestList::BestList(const QList<CountryStat::Best> &best, QWidget *parent)
    : QWidget(parent)
    , m_runs(runs(best))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(plainToolTip(plainText()));
}

std::vector<BestList::Run> BestList::runs(const QList<CountryStat::Best> &best)
{
    std::vector<Run> out;
    if (best.isEmpty()) {
        out.push_back({ QStringLiteral("None ranked"), RDColor::muted, QFont::Normal });
        return out;
    }
    for (qsizetype i = 0; i < best.size(); ++i) {
        const CountryStat::Best &entry = best.at(i);
        out.push_back({ (i > 0 ? QStringLiteral(", ") : QString()) + boundedText(entry.term) + QLatin1Char(' '), RDColor::secondary, QFont::Normal });
        const RankStyle style = rankStyle(entry.rank);
        out.push_back({ rankTextString(entry.rank, true, QString()), style.colour, style.weight });
    }
    return out;
}

QString BestList::plainText() const
{
    QString text;
    for (const Run &run : m_runs)
        text += run.text;
    return text;
}

QSize BestList::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(11.5));
    return { int(metrics.horizontalAdvance(plainText())) + 1, int(std::ceil(metrics.height() * 2)) };
}

QSize BestList::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

void BestList::paintEvent(QPaintEvent *)
{
    // Words flow over at most two lines; what does not fit ends the second line with an ellipsis.
    QPainter painter(this);
    const qreal lineHeight = QFontMetricsF(uiFont(11.5)).height();
    const qreal totalHeight = std::min<qreal>(height(), lineHeight * 2);
    qreal x = 0;
    int line = 0;
    qreal oneLine = 0;
    for (const Run &run : m_runs)
        oneLine += QFontMetricsF(uiFont(11.5, run.weight)).horizontalAdvance(run.text);
    // A list that fits on one line sits in the middle of the row.
    const int lines = oneLine <= width() || totalHeight < lineHeight * 2 - 0.5 ? 1 : 2;
    qreal y = (height() - lineHeight * lines) / 2;
    const qreal ellipsis = QFontMetricsF(uiFont(11.5)).horizontalAdvance(QStringLiteral("…"));
    for (const Run &run : m_runs) {
        const QFont font = uiFont(11.5, run.weight);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(run.colour.color());
        // Split after blanks so a line breaks between words.
        QStringList words;
        QString current;
        for (const QChar c : run.text) {
            current += c;
            if (c == QLatin1Char(' ')) {
                words.append(current);
                current.clear();
            }
        }
        if (!current.isEmpty())
            words.append(current);
        for (const QString &word : words) {
            const qreal advance = metrics.horizontalAdvance(word);
            if (x + advance > width() && x > 0) {
                if (line + 1 >= lines) {
                    painter.setPen(RDColor::muted.color());
                    painter.drawText(QPointF(std::min(x, width() - ellipsis), y + metrics.ascent()), QStringLiteral("…"));
                    return;
                }
                ++line;
                y += lineHeight;
                x = 0;
            }
            painter.drawText(QPointF(x, y + metrics.ascent()), word);
            x += advance;
        }
    }
}

StatTable::StatTable(const QString &firstHeader, const QList<StatRow> &rows, bool showIcons, const Trailing &trailing, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 6, 0, 6);
    header->setSpacing(8);
    if (showIcons)
        header->addWidget(statFixedBox(18, this));
    header->addWidget(statHeaderCell(firstHeader, kStatCountryWidth, Qt::AlignLeft, this));
    header->addWidget(statHeaderCell(QStringLiteral("Top 3"), 52, Qt::AlignRight, this));
    header->addWidget(statHeaderCell(QStringLiteral("Top 10"), 52, Qt::AlignRight, this));
    header->addWidget(statFixedBox(54, this));
    header->addWidget(statHeaderCell(QStringLiteral("Ranked"), 62, Qt::AlignRight, this));
    header->addWidget(statHeaderCell(QStringLiteral("Median"), 60, Qt::AlignRight, this));
    QWidget *ahead = statHeaderCell(QStringLiteral("Ahead"), 52, Qt::AlignRight, this);
    ahead->setToolTip(QStringLiteral("Searches ranked better than at home, or ranked here only"));
    header->addWidget(ahead);
    header->addSpacing(8);
    TextLabel *best = makeColumnLabel(QStringLiteral("Best"), this);
    header->addWidget(best, 1);
    header->addWidget(statFixedBox(64, this));
    column->addLayout(header);
    column->addWidget(new StatDivider(this));

    const QFont digits = uiFont(13, QFont::Normal, 0.0, true);
    // Rows are held in chunks: Qt walks a widget's later siblings each time it shows or paints one, so
    // thousands of rows side by side under one parent would take time growing with their square.
    constexpr qsizetype kRowsPerChunk = 64;
    QWidget *chunk = nullptr;
    QVBoxLayout *chunkColumn = nullptr;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StatRow &statRow = rows.at(i);
        const CountryStat &stat = statRow.stat;
        if (i % kRowsPerChunk == 0) {
            chunk = new QWidget(this);
            chunkColumn = new QVBoxLayout(chunk);
            chunkColumn->setContentsMargins(0, 0, 0, 0);
            chunkColumn->setSpacing(0);
            column->addWidget(chunk);
        }
        if (i > 0)
            chunkColumn->addWidget(new StatDivider(chunk));
        auto *rowWidget = new QWidget(chunk);
        rowWidget->setObjectName(statRow.id());
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 7, 0, 7);
        row->setSpacing(8);
        if (showIcons)
            row->addWidget(new RowAppIcon(appIdentity(statRow.app), 18, rowWidget));
        row->addWidget(new StatCountryCell(stat, rowWidget));
        row->addWidget(statCell(plainIntegerText(stat.top3), 52, digits, RDColor::ink, rowWidget));
        row->addWidget(statCell(plainIntegerText(stat.top10), 52, uiFont(13, QFont::DemiBold, 0.0, true), RDColor::ink, rowWidget));
        row->addWidget(new Top10Bar(stat.top10, stat.checked, rowWidget));
        row->addWidget(new StatRankedCell(stat.ranked, stat.checked, digits, rowWidget));

        auto *median = new RankText(stat.medianRank, true, text::dash, 13, rowWidget);
        median->setFixedWidth(60);
        row->addWidget(median);
        row->addWidget(statCell(stat.isHome() ? QString() : plainIntegerText(stat.aheadOfHome), 52, digits, RDColor::ink, rowWidget));
        row->addSpacing(8);
        row->addWidget(new BestList(stat.best, rowWidget), 1);

        auto *tail = new QWidget(rowWidget);
        tail->setFixedWidth(64);
        auto *tailRow = new QHBoxLayout(tail);
        tailRow->setContentsMargins(0, 0, 0, 0);
        tailRow->addStretch(1);
        if (trailing) {
            if (QWidget *cell = trailing(statRow)) {
                cell->setParent(tail);
                tailRow->addWidget(cell);
            }
        }
        row->addWidget(tail);
        chunkColumn->addWidget(rowWidget);
    }
}

} // namespace velmora::keywords
