#include "pages/shared/overview/LifetimeView.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/GrowthSection.h"
#include "pages/shared/overview/HomeSpark.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "pages/shared/overview/MilestonesSection.h"
#include "pages/shared/overview/WeightedColumns.h"
#include "store/TextFormats.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace velmora::overview {

namespace {

constexpr int kStripRow = 20;
constexpr qreal kStarCell = 16;

const QList<WeightedColumn> &tileColumns()
{
    static const QList<WeightedColumn> columns{WeightedColumn::flex(1.15), WeightedColumn::flex(1.15),
                                               WeightedColumn::flex(1), WeightedColumn::flex(1)};
    return columns;
}

QWidget *lifetimeNumber(const QString &value, const QString &words, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 7);
    auto *number = new TextLabel(value, uiFont(32, QFont::Bold), RDColor::ink, row);
    number->setMinScale(0.7);
    auto *caption = new TextLabel(words, uiFont(12.5), RDColor::secondary, row);
    wrapLines(caption);
    layout->addWidget(number, 0, Qt::AlignBaseline);
    layout->addWidget(caption, 1, Qt::AlignBaseline);
    return row;
}

// One headline tile: the caption, a title with its change, the body and a closing line.
HomeCard *lifetimeTile(const LifetimeTileTexts &texts, const QList<QWidget *> &body, QWidget *parent)
{
    auto *card = new HomeCard(14, parent);
    auto *column = card->contentLayout();
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto *header = new QWidget(card);
    auto *headerColumn = bareColumn(header, 4);
    headerColumn->addWidget(monoLabel(texts.label, false, header));
    auto *titleRow = new QWidget(header);
    auto *title = bareRow(titleRow, 6);
    auto *titleText = new TextLabel(texts.title, uiFont(15.5, QFont::DemiBold), RDColor::ink, titleRow);
    wrapLines(titleText);
    title->addWidget(titleText, 1, Qt::AlignBaseline);
    if (texts.titleDelta) {
        title->addWidget(new PctDelta(texts.titleDelta, 11.5, titleRow), 0, Qt::AlignBaseline);
        titleRow->setToolTip(QStringLiteral("Against the 30 days before"));
    }
    headerColumn->addWidget(titleRow);
    column->addWidget(header);
    for (QWidget *part : body) {
        part->setParent(card);
        column->addWidget(part);
    }
    column->addStretch(1);
    if (texts.footer) {
        column->addWidget(new HomeDivider(Qt::Horizontal, card));
        auto *footer = new TextLabel(*texts.footer, uiFont(12), RDColor::secondary, card);
        wrapLines(footer);
        column->addWidget(footer);
    }
    return card;
}

QWidget *lifetimeTiles(const QList<LifetimeEntry> &entries, QWidget *parent)
{
    const LifetimeTilesModel model = lifetimeTilesModel(entries);
    auto *row = new QWidget(parent);
    auto *columns = new WeightedColumns(tileColumns(), 16, true, false, row);
    const auto spark = [&](const QList<double> &values) {
        return new HomeSpark(HomeSparkData::split(values, std::nullopt, model.releasePositions), 44);
    };
    columns->addWidget(lifetimeTile(model.downloads,
                                    {lifetimeNumber(model.downloads.value, model.downloads.words, nullptr),
                                     spark(model.downloadsSpark)},
                                    row));
    columns->addWidget(lifetimeTile(model.earned,
                                    {lifetimeNumber(model.earned.value, model.earned.words, nullptr), spark(model.proceedsSpark)},
                                    row));
    QList<QWidget *> ratingsBody{lifetimeNumber(model.ratings.value, model.ratings.words, nullptr)};
    if (model.stars) {
        auto *stars = new QWidget;
        auto *padded = bareColumn(stars, 0);
        padded->setContentsMargins(0, 2, 0, 0);
        padded->addWidget(new Stars(*model.stars, stars), 0, Qt::AlignLeft);
        ratingsBody.append(stars);
    }
    columns->addWidget(lifetimeTile(model.ratings, ratingsBody, row));
    columns->addWidget(lifetimeTile(model.releases,
                                    {lifetimeNumber(model.releases.value, model.releases.words, nullptr),
                                     new ReleaseStrip(entries, 6)},
                                    row));
    return row;
}

std::optional<QDateTime> dayMoment(const QString &text)
{
    const std::optional<QDate> day = lifetimeDay(text);
    if (!day)
        return std::nullopt;
    return QDateTime(*day, QTime(0, 0), QTimeZone::utc());
}

} // namespace

Stars::Stars(double value, QWidget *parent)
    : QWidget(parent), m_value(value)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    setAccessibleName(formatDecimal(value, 1) + QStringLiteral(" out of 5 stars"));
}

double Stars::fill(double value, int index)
{
    if (!(value == value))
        return 0;
    return std::clamp(value - index, 0.0, 1.0);
}

QSize Stars::sizeHint() const
{
    return QSize(int(5 * kStarCell + 4 * 3), 18);
}

void Stars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = RDColor::secondary.color(0.2);
    const QColor yellow = BrandColor::yellow.color();
    for (int i = 0; i < 5; ++i) {
        const QRectF cell(i * (kStarCell + 3), (height() - kStarCell) / 2, kStarCell, kStarCell);
        drawSymbol(painter, QStringLiteral("star.fill"), cell, 14 * 1.2, grey);
        const double f = fill(m_value, i);
        if (f <= 0)
            continue;
        painter.save();
        painter.setClipRect(QRectF(cell.left(), cell.top(), f * kStarCell, cell.height()));
        drawSymbol(painter, QStringLiteral("star.fill"), cell, 14 * 1.2, yellow);
        painter.restore();
    }
}

double ReleaseStrip::Axis::x(const QDateTime &day, double usableWidth) const
{
    return double(first.secsTo(day)) * usableWidth / double(spanSeconds);
}

ReleaseStrip::Axis ReleaseStrip::axis(const QList<LifetimeEntry> &entries, const QDateTime &now)
{
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        if (const auto launched = dayMoment(entry.lifetime->launched); launched && (!first || *launched < *first))
            first = launched;
        if (const auto latest = dayMoment(entry.lifetime->latest); latest && (!last || *latest > *last))
            last = latest;
    }
    Axis axis;
    axis.first = first.value_or(now);
    axis.spanSeconds = std::max<qint64>(86400, axis.first.secsTo(last.value_or(now)));
    return axis;
}

ReleaseStrip::ReleaseStrip(const QList<LifetimeEntry> &entries, qreal diamond, QWidget *parent)
    : QWidget(parent), m_entries(entries), m_diamond(diamond), m_axis(axis(entries, QDateTime::currentDateTimeUtc()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(m_entries.size()) * kStripRow);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_entries.size() >= 2) {
        for (int i = 0; i < int(m_entries.size()); ++i) {
            auto *icon = new AppStoreIcon(appIconUrl(m_entries.at(i).app.iconUrl), 14, this);
            icon->move(0, i * kStripRow + (kStripRow - 14) / 2);
        }
    }
}

QSize ReleaseStrip::sizeHint() const
{
    return QSize(160, int(m_entries.size()) * kStripRow);
}

double ReleaseStrip::timelineLeft() const
{
    return m_entries.size() >= 2 ? 14 + 8 : 0;
}

QList<ReleaseStrip::Mark> ReleaseStrip::marks() const
{
    QList<Mark> out;
    const double w = std::max(1.0, width() - timelineLeft() - 1.45 * m_diamond);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const LifetimeEntry &entry = m_entries.at(i);
        if (!entry.lifetime)
            continue;
        for (const AppLifetime::Release &release : entry.lifetime->releases) {
            const auto day = dayMoment(release.date);
            if (!day)
                continue;
            const QPointF centre(timelineLeft() + m_axis.x(*day, w) + 1.45 * m_diamond / 2, i * kStripRow + kStripRow / 2.0);
            out.append({centre, shortAppName(entry.app.name) + QStringLiteral(" v") + release.version + QStringLiteral(", ")
                                    + dayText(release.date, DayYear::shown)});
        }
    }
    return out;
}

void ReleaseStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double left = timelineLeft();
    const double full = width() - left;
    const double w = std::max(1.0, full - 1.45 * m_diamond);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const LifetimeEntry &entry = m_entries.at(i);
        const std::optional<QDateTime> launched = entry.lifetime ? dayMoment(entry.lifetime->launched) : std::nullopt;
        const double start = m_axis.x(launched.value_or(m_axis.first), w);
        const double length = std::max(2.0, full - start);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(left + start, i * kStripRow + kStripRow / 2.0 - 1, length, 2), 1, 1);
        painter.fillPath(capsule, RDColor::secondary.color(0.18));
    }
    for (const Mark &mark : marks())
        paintUpdateDiamond(painter, mark.centre, m_diamond);
}

bool ReleaseStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (const Mark &mark : marks()) {
            if (QLineF(mark.centre, help->pos()).length() <= m_diamond) {
                QToolTip::showText(help->globalPos(), plainToolTip(mark.help), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

LifetimeView::LifetimeView(const QList<LifetimeEntry> &entries, OpenAppPage openApp, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 34);
    const QList<LifetimeEntry> withData = entriesWithLifetime(entries);
    QList<LifetimeEntry> waiting;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            waiting.append(entry);
    }
    if (!withData.isEmpty()) {
        column->addWidget(lifetimeTiles(withData, this));
        column->addWidget(new GrowthSection(withData, std::move(openApp), growthColumns(), this));
        column->addWidget(new MilestonesSection(withData, this));
    }
    if (!waiting.isEmpty())
        column->addWidget(new WaitingCard(waiting, this));
}

} // namespace velmora::overview
