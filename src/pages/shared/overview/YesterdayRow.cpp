/*
 * Builds the clickable card, its day switch and the detail that opens from it, all drawn from one
 * list of days. The constructor, setDays() and store() lead to render(), which asks the yesterday
 * functions for the day to show, rebuilds the figures if they would differ, then updates the
 * switch and an open detail. A pick travels from a DaySegment click through DayToggle::picked to
 * store(), which writes the setting and renders again, so the selection a segment paints comes
 * back through render() and not from the click. m_days must hold at least one day before render()
 * runs.
 */
#include "pages/shared/overview/YesterdayRow.h"

#include "design/AdaptiveGridLayout.h"
#include "design/CardButton.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/ToneColour.h"
#include "pages/shared/overview/YesterdayModel.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

// A key's symbol in its step colour.
class GlanceSymbol final : public QWidget
{
public:
    GlanceSymbol(DayGlance::Key key, qreal size, QWidget *parent)
        : QWidget(parent)
        , m_step(glanceKeyStep(key))
        , m_size(size)
    {
        // The box is 1.3 times the symbol size, rounded up: size 11 gets 15 by 15, size 10 gets 13
        // by 13.
        setFixedSize(int(std::ceil(size * 1.3)), int(std::ceil(size * 1.3)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, funnelStepSymbol(m_step), QRectF(rect()), m_size, funnelStepColor(m_step).color());
    }

private:
    FunnelStep m_step;
    qreal m_size;
};

// The narrowest a figure gets: its title whole, a little smaller, beside its symbol.
constexpr int kFigureWidth = 96;

QWidget *metricCell(const DayGlance &day, DayGlance::Key key)
{
    const auto &metric = day.metrics.metric(key);
    auto *cell = new QWidget;
    auto *layout = bareColumn(cell, 3);
    auto *title = bareRow(nullptr, 5);
    title->addWidget(new GlanceSymbol(key, 11, cell));
    // Where the figures share a narrow card, a title gets a little smaller before it loses its end.
    auto *name = new TextLabel(glanceKeyTitle(key), uiFont(12), RDColor::secondary, cell);
    name->setMinScale(0.85);
    title->addWidget(name);
    if (metric.isEarly())
        title->addWidget(new StillChangingIcon(11, cell));
    title->addStretch(1);
    layout->addLayout(title);
    if (!metric.value) {
        auto *notIn = new TextLabel(QStringLiteral("Not in yet"), uiFont(15, QFont::DemiBold), RDColor::muted, cell);
        notIn->setMinimumHeight(27);
        layout->addWidget(notIn);
        layout->addWidget(new TextLabel(day.arrivalText(key), uiFont(12), RDColor::muted, cell));
    } else {
        auto *value = new TextLabel(yesterday::valueText(key, *metric.value), uiFont(22, QFont::Bold, -0.4, true), RDColor::ink, cell);
        value->setMinScale(0.7);
        layout->addWidget(value);
        const auto change = glanceChange(metric.value, metric.before);
        // When glanceChange() gives nothing, a blank label still fills the third line, so the cell
        // has as many lines as one with a change.
        layout->addWidget(new TextLabel(change ? change->text : QStringLiteral(" "), uiFont(12, QFont::DemiBold, 0, true),
                                        change ? toneColour(change->tone) : RDColor::muted, cell));
    }
    layout->addStretch(1);
    return cell;
}

} // namespace

YesterdayRow::YesterdayRow(QList<DayGlance> days, QHash<QString, QString> names, Settings *settings, QWidget *parent)
    : QWidget(parent)
    , m_days(std::move(days))
    , m_names(std::move(names))
    , m_settings(settings)
    , m_card(new RDCardButton(16, 16, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    connect(m_card, &QAbstractButton::clicked, this, &YesterdayRow::toggleDetail);
    render();
}

void YesterdayRow::setDays(QList<DayGlance> days, QHash<QString, QString> names)
{
    // shownDay() needs at least one day, so an empty list leaves the card as it was.
    if (days.isEmpty() || (days == m_days && names == m_names))
        return;
    m_days = std::move(days);
    m_names = std::move(names);
    render();
}

qint64 YesterdayRow::stored() const
{
    return yesterday::storedBack(m_settings ? m_settings->integer(SettingKey::dayCardBack) : std::nullopt);
}

// Writes before rendering, because render() reads the day back through stored(). Without settings
// the pick isn't kept and the card stays on its default day.
void YesterdayRow::store(qint64 back)
{
    if (m_settings)
        m_settings->setValue(SettingKey::dayCardBack, back);
    render();
}

// The reference points into m_days and ends when setDays() replaces the list, so m_drawn and
// m_popoverDay hold copies instead.
const DayGlance &YesterdayRow::shownDay() const
{
    return m_days.at(yesterday::shownDayIndex(m_days, stored()));
}

void YesterdayRow::render()
{
    const DayGlance &day = shownDay();
    const Drawn drawn { day, m_days.size() >= 2 };
    // m_drawn is empty on the first call, so the content gets built then. The presence of the
    // switch counts too, since buildContent() leaves room for it.
    if (drawn != m_drawn) {
        retireWidget(m_content);
        m_drawn = drawn;
        m_content = buildContent();
        m_card->contentLayout()->addWidget(m_content);
        m_card->setToolTip(yesterday::cardTooltip(day));
        m_card->setAccessibleName(yesterday::spokenSummary(day));
    }

    if (m_days.size() < 2) {
        retireWidget(m_toggle);
        m_toggle = nullptr;
    } else if (m_toggle) {
        // Feeds the existing switch instead of replacing it, since a pick reaches this line while
        // the clicked segment is still emitting its signal.
        m_toggle->setDays(m_days, yesterday::currentBack(m_days, stored()));
    } else {
        // The switch is a child of the row and a sibling of the card, so it lies above the card
        // and a click on a segment doesn't open the detail.
        m_toggle = new DayToggle(m_days, yesterday::currentBack(m_days, stored()), this);
        connect(m_toggle, &DayToggle::picked, this, &YesterdayRow::store);
        m_toggle->move(16, 16);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_toggle->show();
        m_toggle->raise();
    }
    // The open detail stays open and follows the day the card shows.
    if (m_popover && m_popoverDay != day) {
        m_popoverDay = day;
        // The detail reads its day once, in its constructor, so another day needs a new widget.
        m_popover->setContent(new YesterdayDetail(day, m_names));
    }
}

QWidget *YesterdayRow::buildContent()
{
    const DayGlance &day = shownDay();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dayFigures"));
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The day beside its figures while they all fit on one line there; in a narrow window the day goes
    // above them and the figures wrap onto as few even lines as their width needs.
    auto *dayAndFigures = new QWidget(content);
    const QList<DayGlance::Key> keys = day.shownKeys();
    // The width the figures need on one line is 96 apiece and 16 between neighbours, so three keys
    // give 3 * 96 + 2 * 16 = 320. The max keeps a day without keys at 0 instead of -16.
    const int figuresInLine = int(keys.size()) * kFigureWidth + int(std::max<qsizetype>(0, keys.size() - 1)) * 16;
    auto *lead = new LeadBlockLayout(16, figuresInLine, dayAndFigures);

    auto *left = new QWidget(dayAndFigures);
    left->setFixedWidth(170);
    auto *leftLayout = bareColumn(left, 3);
    // Room for the switch, which lies over this corner at (16, 16), 20 high, and isn't part of
    // this layout.
    if (m_days.size() >= 2)
        leftLayout->addSpacing(25);
    auto *label = new TextLabel(day.dayLabel(), uiFont(15, QFont::DemiBold), RDColor::ink, left);
    label->setMinScale(0.85);
    leftLayout->addWidget(label);
    leftLayout->addWidget(new TextLabel(yesterday::dateLine(day), uiFont(12), RDColor::muted, left));
    auto *still = new QWidget(left);
    auto *stillLayout = bareRow(nullptr, 5);
    still->setLayout(stillLayout);
    stillLayout->addWidget(new StillChangingIcon(11, still));
    stillLayout->addWidget(new TextLabel(QStringLiteral("May still change"), uiFont(12), RDColor::muted, still));
    stillLayout->addStretch(1);
    QSizePolicy keep = still->sizePolicy();
    // The hidden line keeps its space, so it takes the same height whether or not the day may
    // still change.
    keep.setRetainSizeWhenHidden(true);
    still->setSizePolicy(keep);
    still->setVisible(yesterday::mayStillChange(day));
    leftLayout->addSpacing(2);
    leftLayout->addWidget(still);
    leftLayout->addStretch(1);
    lead->addWidget(left);

    auto *figures = new QWidget(dayAndFigures);
    // Takes the same 96 and 16 that figuresInLine is reckoned with; change them together, or that
    // width no longer fits the grid.
    auto *grid = new AdaptiveGridLayout(kFigureWidth, 16, 12, figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setTileRows(true);
    for (DayGlance::Key key : keys)
        grid->addWidget(metricCell(day, key));
    lead->addWidget(figures);
    layout->addWidget(dayAndFigures, 1);
    layout->addWidget(new RDCardChevron(content), 0, Qt::AlignVCenter);
    return content;
}

// A popover that is closed but not yet deleted counts as not open, so a click then makes a new one
// and m_popover moves on to it. render() compares m_popoverDay with the shown day to decide
// whether the detail needs new content.
void YesterdayRow::toggleDetail()
{
    if (isDetailOpen()) {
        m_popover->close();
        return;
    }
    m_popoverDay = shownDay();
    auto *popover = new OverviewPopover(new YesterdayDetail(shownDay(), m_names), this);
    m_popover = popover;
    popover->showAt(m_card, OverviewPopover::Edge::bottom);
}

void YesterdayRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_toggle)
        m_toggle->raise();
}

DayToggle::DayToggle(const QList<DayGlance> &days, qint64 currentBack, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // Has to come before setDays(), which makes the first segments and needs the row to place them
    // in.
    m_segments.setPlacer(boxPlacer(row));
    setDays(days, currentBack);
}

// Segments are keyed by days back, so a day that stays in the list keeps its button. If two days
// share a number the first gets the segment, just as shownDayIndex() takes the first match.
void DayToggle::setDays(const QList<DayGlance> &days, qint64 currentBack)
{
    m_current = currentBack;
    QStringList keys;
    for (const DayGlance &day : days) {
        const QString key = QString::number(day.daysBack());
        if (keys.contains(key))
            continue;
        keys.append(key);
        DaySegment *segment = m_segments.ensure(key, [this, &day] {
            auto *made = new DaySegment(day.daysBack(), this);
            // Copies the number, because day refers to the caller's list, which may be gone when
            // the click comes.
            connect(made, &QAbstractButton::clicked, this, [this, back = day.daysBack()] { emit picked(back); });
            return made;
        });
        // Ends in setChecked(), which emits toggled() but not clicked(), so feeding the switch
        // doesn't count as a pick.
        segment->setDay(day, day.daysBack() == currentBack);
    }
    m_segments.reconcile(keys);
    // A segment's 30 plus a gap of 2 makes 32. The side margins add 4 and the last segment has no
    // gap after it, which leaves 2: three days give 3 * 32 + 2 = 98. The height is 16 plus 2 above
    // and below.
    setFixedSize(int(keys.size()) * 32 + 2, 20);
    update();
}

QStringList DayToggle::labels() const
{
    QStringList labels;
    for (const DaySegment *segment : m_segments.widgets())
        labels.append(segment->text());
    return labels;
}

// Goes through the button's own click(), so it raises the same signal as a mouse click. An index
// outside the segments does nothing.
void DayToggle::click(qsizetype segment)
{
    const QList<DaySegment *> all = m_segments.widgets();
    if (segment >= 0 && segment < all.size())
        all.at(segment)->click();
}

void DayToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(back, RDColor::track.color());
}

DaySegment::DaySegment(qint64 back, QWidget *parent)
    : QAbstractButton(parent)
    , m_back(back)
{
    // Checkable to hold the selected state; nextCheckState() is empty, so a click changes nothing
    // until setDay() passes the new selection.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setText(yesterday::segmentLabel(back));
}

void DaySegment::setDay(const DayGlance &day, bool selected)
{
    setToolTip(plainToolTip(yesterday::segmentTooltip(day)));
    setAccessibleName(day.dayLabel());
    setChecked(selected);
    update();
}

QSize DaySegment::sizeHint() const
{
    // DayToggle::setDays() reckons its fixed size from these numbers, so both must change
    // together.
    return { 30, 16 };
}

void DaySegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(pill, RDColor::brandPurple.color());
    }
    painter.setFont(uiFont(11, QFont::DemiBold, 0, true));
    painter.setPen(isChecked() ? QColor(Qt::white) : RDColor::secondary.color());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 5, isChecked() ? FocusRingOn::fill : FocusRingOn::surface);
}

YesterdayDetail::YesterdayDetail(const DayGlance &day, const QHash<QString, QString> &names, QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(new TextLabel(yesterday::detailTitle(day), uiFont(13, QFont::DemiBold), RDColor::ink, this));
    const auto keys = day.shownKeys();
    const auto apps = day.apps.value_or(QList<DayGlance::AppDay>());
    if (apps.size() >= 2) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(8);
        for (qsizetype c = 0; c < keys.size(); ++c) {
            auto *symbol = new GlanceSymbol(keys.at(c), 11, this);
            symbol->setToolTip(glanceKeyTitle(keys.at(c)));
            grid->addWidget(symbol, 0, int(c) + 1, Qt::AlignRight);
        }
        for (qsizetype r = 0; r < apps.size(); ++r) {
            const auto &app = apps.at(r);
            auto *name = new TextLabel(names.value(app.appId, QStringLiteral("App")), uiFont(12, QFont::Medium), RDColor::ink, this);
            // Row 0 holds the symbols and column 0 the names, so apps and keys are shifted by one:
            // the second app's third key lands at row 2, column 3.
            grid->addWidget(name, int(r) + 1, 0);
            for (qsizetype c = 0; c < keys.size(); ++c) {
                const auto &metric = app.metrics.metric(keys.at(c));
                auto *cell = new QWidget(this);
                auto *cellLayout = bareColumn(cell, 1);
                cellLayout->addWidget(new TextLabel(metric.value ? yesterday::valueText(keys.at(c), *metric.value) : text::dash,
                                                    uiFont(12, QFont::DemiBold, 0, true), metric.value ? RDColor::ink : RDColor::muted, cell),
                                      0, Qt::AlignRight);
                if (const auto change = glanceChange(metric.value, metric.before))
                    cellLayout->addWidget(new TextLabel(change->text, uiFont(10, QFont::DemiBold, 0, true), toneColour(change->tone), cell),
                                          0, Qt::AlignRight);
                // Aligned to the top so that values stay level in a row where some cells have a
                // change below and others don't.
                grid->addWidget(cell, int(r) + 1, int(c) + 1, Qt::AlignRight | Qt::AlignTop);
            }
        }
        layout->addLayout(grid);
        layout->addWidget(new HorizontalRule(this));
    }
    auto *sources = new QVBoxLayout;
    sources->setSpacing(6);
    for (DayGlance::Key key : keys) {
        const auto &metric = day.metrics.metric(key);
        auto *line = bareRow(nullptr, 6);
        auto *symbol = new GlanceSymbol(key, 10, this);
        // Each source line is a row layout of its own, so the fixed widths of 14 and 84 are what
        // line the titles and texts up as columns.
        symbol->setFixedWidth(14);
        line->addWidget(symbol);
        auto *title = new TextLabel(glanceKeyTitle(key), uiFont(12, QFont::Medium), RDColor::ink, this);
        title->setFixedWidth(84);
        line->addWidget(title);
        line->addWidget(new TextLabel(metric.sourceText(key), uiFont(12), RDColor::muted, this));
        if (metric.isEarly())
            line->addWidget(new StillChangingIcon(10, this));
        line->addStretch(1);
        sources->addLayout(line);
    }
    layout->addLayout(sources);
}

} // namespace velmora::overview
