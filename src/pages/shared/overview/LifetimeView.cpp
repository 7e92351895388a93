/*
 * Draws the since-launch figures of a set of apps and keeps them current without rebuilding the
 * widgets. LifetimeView::setEntries splits the entries by whether they have a lifetime, feeds the
 * tiles, growth and milestones parts with one half and the waiting card with the other, then hands
 * the keys of the wanted parts to reconcile. LifetimeTiles turns its entries into one model and
 * spreads it over tiles, sparklines, stars and release strip. The strip works out its time axis
 * when its entries change; painting and tooltips both read that axis.
 */
#include "pages/shared/overview/LifetimeView.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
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

// Height of one app's row in the release strip. Icons, lines and diamonds are placed by it, so the
// row with index 2 starts at 40 px.
constexpr int kStripRow = 20;
constexpr qreal kStarCell = 16;

// Downloads and earned weigh 1.15 against 1 for ratings and releases. The list is built on the
// first call and lives until the program ends, so the returned reference stays valid.
const QList<WeightedColumn> &tileColumns()
{
    static const QList<WeightedColumn> columns{WeightedColumn::flex(1.15), WeightedColumn::flex(1.15),
                                               WeightedColumn::flex(1), WeightedColumn::flex(1)};
    return columns;
}

// One headline tile: the caption, a title with its change, the number with its words, the tile's
// picture and a closing line. Fed new texts, it changes them in place.
class LifetimeTile final : public QWidget
{
public:
    // Builds the frame with empty texts; setTexts has to follow to fill it. The caller makes
    // `picture`, and the card takes it over as its child.
    LifetimeTile(const QString &label, QWidget *picture, QWidget *parent)
        : QWidget(parent)
    {
        auto *card = new HomeCard(14, this);
        bareColumn(this, 0)->addWidget(card);
        auto *column = card->contentLayout();
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(14);
        auto *header = new QWidget(card);
        auto *headerColumn = bareColumn(header, 4);
        headerColumn->addWidget(monoLabel(label, false, header));
        m_titleRow = new QWidget(header);
        auto *title = bareRow(m_titleRow, 6);
        m_title = new TextLabel(QString(), uiFont(15.5, QFont::DemiBold), RDColor::ink, m_titleRow);
        wrapLines(m_title);
        title->addWidget(m_title, 1, Qt::AlignBaseline);
        m_delta = new PctDelta(std::nullopt, 11.5, m_titleRow);
        title->addWidget(m_delta, 0, Qt::AlignBaseline);
        headerColumn->addWidget(m_titleRow);
        column->addWidget(header);

        auto *number = new QWidget(card);
        auto *numberRow = bareRow(number, 7);
        m_value = new TextLabel(QString(), uiFont(32, QFont::Bold), RDColor::ink, number);
        m_value->setMinScale(0.7);
        m_words = new TextLabel(QString(), uiFont(12.5), RDColor::secondary, number);
        wrapLines(m_words);
        numberRow->addWidget(m_value, 0, Qt::AlignBaseline);
        numberRow->addWidget(m_words, 1, Qt::AlignBaseline);
        column->addWidget(number);
        picture->setParent(card);
        column->addWidget(picture);
        // The stretch takes up spare height, so divider and footer sit at the bottom of a tile
        // that is taller than its content.
        column->addStretch(1);
        m_divider = new HomeDivider(Qt::Horizontal, card);
        column->addWidget(m_divider);
        m_footer = new TextLabel(QString(), uiFont(12), RDColor::secondary, card);
        wrapLines(m_footer);
        column->addWidget(m_footer);
    }

    void setTexts(const LifetimeTileTexts &texts)
    {
        m_title->setText(texts.title);
        m_delta->setPct(texts.titleDelta);
        m_titleRow->setToolTip(texts.titleDelta ? QStringLiteral("Against the 30 days before") : QString());
        m_value->setText(texts.value);
        m_words->setText(texts.words);
        m_footer->setText(texts.footer.value_or(QString()));
        // Divider and footer go together, as a tile without a closing line should not end in a
        // bare rule.
        m_divider->setVisible(texts.footer.has_value());
        m_footer->setVisible(texts.footer.has_value());
    }

private:
    QWidget *m_titleRow;
    TextLabel *m_title;
    PctDelta *m_delta;
    TextLabel *m_value;
    TextLabel *m_words;
    HomeDivider *m_divider;
    TextLabel *m_footer;
};

// The four headline tiles for all apps together: downloads, earned, ratings and releases.
class LifetimeTiles final : public QWidget
{
public:
    explicit LifetimeTiles(QWidget *parent)
        : QWidget(parent)
    {
        auto *columns = new WeightedColumns(tileColumns(), 16, true, false, this);
        // The pictures are made without a parent because each LifetimeTile takes its picture into
        // its own card.
        m_downloadsSpark = new HomeSpark(HomeSparkData {}, 44);
        m_proceedsSpark = new HomeSpark(HomeSparkData {}, 44);
        // Stars has a fixed size, so this holder fills the tile's width and keeps the stars at the
        // left, 2 px down.
        auto *stars = new QWidget;
        auto *padded = bareColumn(stars, 0);
        padded->setContentsMargins(0, 2, 0, 0);
        m_stars = new Stars(0, stars);
        padded->addWidget(m_stars, 0, Qt::AlignLeft);
        m_strip = new ReleaseStrip({}, 6);
        m_downloads = new LifetimeTile(QStringLiteral("Downloads"), m_downloadsSpark, this);
        m_earned = new LifetimeTile(QStringLiteral("Earned"), m_proceedsSpark, this);
        m_ratings = new LifetimeTile(QStringLiteral("Ratings"), stars, this);
        m_releases = new LifetimeTile(QStringLiteral("Releases"), m_strip, this);
        // The order has to match tileColumns(), where the first two columns are the wider ones.
        for (QWidget *tile : { m_downloads, m_earned, m_ratings, m_releases })
            columns->addWidget(tile);
    }

    // One model feeds the four tiles and both sparklines, so they agree. The strip gets the
    // entries themselves, because it needs each release's day and version, not its position in a
    // series.
    void setEntries(const QList<LifetimeEntry> &entries)
    {
        const LifetimeTilesModel model = lifetimeTilesModel(entries);
        m_downloads->setTexts(model.downloads);
        m_earned->setTexts(model.earned);
        m_ratings->setTexts(model.ratings);
        m_releases->setTexts(model.releases);
        m_downloadsSpark->setData(HomeSparkData::split(model.downloadsSpark, std::nullopt, model.releasePositions));
        m_proceedsSpark->setData(HomeSparkData::split(model.proceedsSpark, std::nullopt, model.releasePositions));
        // Without a rating the stars are hidden, so a missing rating does not look like a rating
        // of 0.
        m_stars->setValue(model.stars.value_or(0));
        m_stars->setVisible(model.stars.has_value());
        m_strip->setEntries(entries);
    }

private:
    LifetimeTile *m_downloads;
    LifetimeTile *m_earned;
    LifetimeTile *m_ratings;
    LifetimeTile *m_releases;
    HomeSpark *m_downloadsSpark;
    HomeSpark *m_proceedsSpark;
    Stars *m_stars;
    ReleaseStrip *m_strip;
};

// Turns a day text into midnight UTC of that day, or nothing when lifetimeDay finds no day in it.
// UTC has no clock changes, so neighbouring days are 86400 seconds apart and the strip's scale
// stays even.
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

void Stars::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The accessible name holds the rating as text and has to follow it, or a screen reader would
    // go on reading the old one.
    setAccessibleName(formatDecimal(value, 1) + QStringLiteral(" out of 5 stars"));
    update();
}

// Star `index` stands for the part of the rating from index to index + 1. A rating of 4.3 fills
// stars 0 to 3 fully and star 4 to about 0.3.
double Stars::fill(double value, int index)
{
    // NaN is the one value that differs from itself. It is caught here because clamping cannot
    // bring it into the range.
    if (!(value == value))
        return 0;
    return std::clamp(value - index, 0.0, 1.0);
}

QSize Stars::sizeHint() const
{
    // Five cells of 16 px and four gaps of 3 px make 92 px. paintEvent steps by the same 16 + 3,
    // so the two have to change together.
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
        // The yellow star goes over the grey one through a clip as wide as the filled share: a
        // fill of 0.5 shows the left 8 of 16 px. restore drops the clip before the next star.
        painter.save();
        painter.setClipRect(QRectF(cell.left(), cell.top(), f * kStarCell, cell.height()));
        drawSymbol(painter, QStringLiteral("star.fill"), cell, 14 * 1.2, yellow);
        painter.restore();
    }
}

// Scales the time since `first` so that the end of the axis lands on usableWidth: on a ten-day
// axis 100 px wide, a day five days in lies at 50. The division needs a spanSeconds above 0, which
// axis() ensures.
double ReleaseStrip::Axis::x(const QDateTime &day, double usableWidth) const
{
    return double(first.secsTo(day)) * usableWidth / double(spanSeconds);
}

// The earliest launch and the latest day may come from different apps. Entries without a lifetime
// and unreadable days are passed over; when no day is found for an end, `now` takes its place.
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
    // At least one day, so an app whose launch day is also its latest day gives 86400 and not a
    // span of 0 to divide by.
    axis.spanSeconds = std::max<qint64>(86400, axis.first.secsTo(last.value_or(now)));
    return axis;
}

ReleaseStrip::ReleaseStrip(const QList<LifetimeEntry> &entries, qreal diamond, QWidget *parent)
    : QWidget(parent), m_diamond(diamond)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEntries(entries);
}

void ReleaseStrip::setEntries(const QList<LifetimeEntry> &entries)
{
    // m_placed lets the first call through: an empty list equals the initial m_entries, yet height
    // and axis still have to be set.
    if (m_placed && entries == m_entries)
        return;
    m_placed = true;
    m_entries = entries;
    m_axis = axis(entries, QDateTime::currentDateTimeUtc());
    setFixedHeight(int(m_entries.size()) * kStripRow);
    // One icon per row, only with two or more apps; an icon is kept by its row.
    const qsizetype icons = m_entries.size() >= 2 ? m_entries.size() : 0;
    // Surplus icons go from the end, so those that stay keep the row they were placed in when
    // made.
    while (m_icons.size() > icons)
        retireWidget(m_icons.takeLast());
    for (qsizetype i = 0; i < icons; ++i) {
        // A new row's icon is placed once, (20 - 14) / 2 = 3 px below the row's top. After that
        // only its address changes, so after a reorder it shows another app.
        if (i == m_icons.size()) {
            auto *icon = new AppStoreIcon(std::nullopt, 14, this);
            icon->move(0, int(i) * kStripRow + (kStripRow - 14) / 2);
            // A child added to a parent that is already on screen stays hidden until it is shown.
            icon->show();
            m_icons.append(icon);
        }
        m_icons.at(i)->setUrl(appIconUrl(m_entries.at(i).app.iconUrl));
    }
    updateGeometry();
    update();
}

QSize ReleaseStrip::sizeHint() const
{
    return QSize(160, int(m_entries.size()) * kStripRow);
}

// With several apps the lines begin after a 14 px icon and an 8 px gap, at 22. The condition has
// to match the one for icons in setEntries, or the lines would run under the icons.
double ReleaseStrip::timelineLeft() const
{
    return m_entries.size() >= 2 ? 14 + 8 : 0;
}

// Computed from the current width on each call, so the painted diamonds and the tooltip's hit test
// agree after a resize. Releases without a readable day get no mark.
QList<ReleaseStrip::Mark> ReleaseStrip::marks() const
{
    QList<Mark> out;
    // A band of 1.45 times m_diamond is kept free and each centre is moved right by half of it,
    // which leaves room at both ends. With width 160, two apps and a diamond of 6, w is 160 - 22 -
    // 8.7 = 129.3 and a mark on the last day is centred at 22 + 129.3 + 4.35 = 155.65. The floor
    // of 1 keeps w positive in a very narrow widget.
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
    // Has to be the same usable width as in marks(), or lines and diamonds would follow different
    // scales.
    const double w = std::max(1.0, full - 1.45 * m_diamond);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const LifetimeEntry &entry = m_entries.at(i);
        const std::optional<QDateTime> launched = entry.lifetime ? dayMoment(entry.lifetime->launched) : std::nullopt;
        // A row without a readable launch day starts at the axis's first day, where x is 0. The
        // line runs to the right edge and is at least 2 px long.
        const double start = m_axis.x(launched.value_or(m_axis.first), w);
        const double length = std::max(2.0, full - start);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(left + start, i * kStripRow + kStripRow / 2.0 - 1, length, 2), 1, 1);
        painter.fillPath(capsule, RDColor::secondary.color(0.18));
    }
    // Drawn after the lines so that the diamonds lie on top of them.
    for (const Mark &mark : marks())
        paintUpdateDiamond(painter, mark.centre, m_diamond);
}

bool ReleaseStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (const Mark &mark : marks()) {
            // A hit is a point within m_diamond px of a centre; where marks lie close together,
            // the first one in app and release order wins.
            if (QLineF(mark.centre, help->pos()).length() <= m_diamond) {
                QToolTip::showText(help->globalPos(), plainToolTip(mark.help), this);
                return true;
            }
        }
        // Away from the marks a text still showing is taken down, and the event is ignored because
        // no help was given.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

LifetimeView::LifetimeView(const QList<LifetimeEntry> &entries, OpenAppPage openApp, QWidget *parent)
    : QWidget(parent)
    , m_openApp(std::move(openApp))
    , m_parts(boxPlacer(bareColumn(this, 34)))
{
    setEntries(entries);
}

void LifetimeView::setEntries(const QList<LifetimeEntry> &entries)
{
    // m_fed makes the first call run even for an empty list, which equals the initial m_entries.
    if (m_fed && entries == m_entries)
        return;
    m_fed = true;
    m_entries = entries;
    const QList<LifetimeEntry> withData = entriesWithLifetime(entries);
    QList<LifetimeEntry> waiting;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            waiting.append(entry);
    }
    // Keys of the parts this data calls for, from top to bottom. reconcile gets them at the end,
    // once the wanted parts exist and are fed.
    QStringList shown;
    if (!withData.isEmpty()) {
        // The widget from ensure is cast without a check, so each key has to stay with one widget
        // type.
        static_cast<LifetimeTiles *>(m_parts.ensure(QStringLiteral("tiles"), [this] { return new LifetimeTiles(this); }))->setEntries(withData);
        static_cast<GrowthSection *>(m_parts.ensure(QStringLiteral("growth"), [&] {
            return new GrowthSection(withData, m_openApp, growthColumns(), this);
        }))->setEntries(withData);
        // A freshly made section has already taken these entries in its constructor, so this
        // second feed finds them equal and returns early.
        static_cast<MilestonesSection *>(m_parts.ensure(QStringLiteral("milestones"), [&] { return new MilestonesSection(withData, this); }))
            ->setEntries(withData);
        shown << QStringLiteral("tiles") << QStringLiteral("growth") << QStringLiteral("milestones");
    }
    if (!waiting.isEmpty()) {
        static_cast<WaitingCard *>(m_parts.ensure(QStringLiteral("waiting"), [&] { return new WaitingCard(waiting, this); }))->setEntries(waiting);
        shown << QStringLiteral("waiting");
    }
    m_parts.reconcile(shown);
}

// setEntries makes the growth part with the first entries that have a lifetime; before that there
// is none to find.
GrowthSection *LifetimeView::growthSection() const
{
    return static_cast<GrowthSection *>(m_parts.find(QStringLiteral("growth")));
}

} // namespace velmora::overview
