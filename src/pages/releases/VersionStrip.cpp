/*
 * Draws the changes as a sideways rail of cards, newest first, between a "Today" end and the start
 * of tracking. A card click, a chevron or an arrow key only reports an index through m_pick; the
 * selection itself changes when setSelected or setData brings a new one. fillRail rebuilds the
 * key, card and cell lists in event order, so one index means the same change in all of them and
 * in the data. The widgets are held by event key, which lets them outlive a change of index.
 * Selection is painted from a weight between 0 and 1 that an animation moves.
 */
#include "pages/releases/VersionStrip.h"

#include "design/BareBoxes.h"
#include "design/DayText.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/KeyedColumn.h"
#include "design/Motion.h"
#include "design/MotionCurve.h"
#include "design/Palette.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/releases/ReleaseTexts.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace velmora::releases {

namespace {

constexpr int stripCardWidth = 132;
// Also places the rail: the connectors and both end columns draw their line at this height plus 9,
// which is 105.
constexpr int stripCardHeight = 96;

// Mixes each channel, alpha included, in a straight line: t = 0 gives from and t = 1 gives to. A
// red of 0.2 going to 1.0 is 0.4 at t = 0.25.
QColor stripBlend(const QColor &from, const QColor &to, qreal t)
{
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

// A 0–1 selection weight that follows the selected state over the pick's fade while on screen, and
// jumps to it otherwise.
QVariantAnimation *stripSelectionFade(QWidget *owner, qreal *shown)
{
    auto *fade = new QVariantAnimation(owner);
    fade->setDuration(kReleasePickMs);
    fade->setEasingCurve(easeInOutMotion(0).easing);
    // The animation writes through shown on every tick, so shown has to live as long as owner; the
    // callers pass a member of the owner itself.
    QObject::connect(fade, &QVariantAnimation::valueChanged, owner, [owner, shown](const QVariant &value) {
        *shown = value.toReal();
        owner->update();
    });
    return fade;
}

void stripFadeSelection(QWidget *owner, QVariantAnimation *fade, qreal *shown, bool selected)
{
    const qreal target = selected ? 1.0 : 0.0;
    // Stopping first and starting from the weight now shown keeps a reversal smooth: a card
    // deselected at 0.6 fades from 0.6 to 0 and does not jump to 1 first.
    fade->stop();
    if (!owner->isVisible()) {
        *shown = target;
        owner->update();
        return;
    }
    fade->setStartValue(*shown);
    fade->setEndValue(target);
    fade->start();
}

class StripChevron final : public QAbstractButton
{
public:
    StripChevron(const QString &symbol, QWidget *parent) : QAbstractButton(parent), m_symbol(symbol)
    {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        // A Tab stop that a click does not focus, as the kit's buttons are.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::track.color(isEnabled() ? 1.0 : 0.5));
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, m_symbol, QRectF(rect()), 12, (isEnabled() ? RDColor::ink : RDColor::muted).color());
        if (showsFocusRing(this))
            paintFocusRing(painter, QRectF(rect()), height() / 2.0);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Return clicks at once. Other keys, Space among them, keep the press and release handling
        // of QAbstractButton.
        if (isReturnKey(event)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QString m_symbol;
};

// The dot on the rail under a card, coloured by the change's overall tone.
class StripRailDot final : public QWidget
{
public:
    StripRailDot(std::optional<RelTone> tone, bool selected, QWidget *parent)
        : QWidget(parent), m_tone(tone), m_shown(selected ? 1.0 : 0.0), m_fade(stripSelectionFade(this, &m_shown))
    {
        // The rail line runs through the middle, 9 below the card's bottom edge. The connectors
        // and end columns add the same 9 to the card height, so a change here has to be made there
        // too or the line breaks at each cell.
        setFixedHeight(18);
    }

    void setSelected(bool selected) { stripFadeSelection(this, m_fade, &m_shown, selected); }
    void setTone(std::optional<RelTone> tone)
    {
        m_tone = tone;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        painter.setPen(QPen(RDColor::border.color(), 2));
        painter.drawLine(QPointF(0, centre.y()), QPointF(width(), centre.y()));
        // Grows from 9 to 12 with the selection weight, so it is 10.5 halfway through the fade.
        const qreal d = 9 + 3 * m_shown;
        const QRectF dot(centre.x() - d / 2, centre.y() - d / 2, d, d);
        if (m_shown > 0) {
            painter.setPen(QPen(RDColor::accent.color(m_shown), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot.adjusted(-2.75, -2.75, 2.75, 2.75));
        }
        painter.setPen(Qt::NoPen);
        QPainterPath circle;
        circle.addEllipse(dot);
        // A flat tone is shown as half good, half bad. The clip keeps the two rectangles inside
        // the circle and must be lifted before the outline below is drawn.
        if (m_tone == RelTone::flat) {
            painter.setClipPath(circle);
            painter.fillRect(QRectF(dot.left(), dot.top(), d / 2, d), RDColor::good.color());
            painter.fillRect(QRectF(dot.center().x(), dot.top(), d / 2, d), RDColor::bad.color());
            painter.setClipping(false);
        } else {
            // An empty tone equals none of the enum's values, so it passes both tests and takes
            // the muted fill.
            const QColor fill = m_tone == RelTone::up ? RDColor::good.color()
                : m_tone == RelTone::down            ? RDColor::bad.color()
                                                     : RDColor::muted.color(0.6);
            painter.fillPath(circle, fill);
        }
        painter.setPen(QPen(RDColor::card.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half of the 1.5 pen, so the outline lies inside the dot and does not widen
        // it.
        painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }

private:
    std::optional<RelTone> m_tone;
    qreal m_shown;
    QVariantAnimation *m_fade;
};

// The change's day under its dot, in ink and semibold while its card is selected.
class StripDayLabel final : public QWidget
{
public:
    StripDayLabel(const QString &day, bool selected, QWidget *parent) : QWidget(parent), m_day(day), m_selected(selected)
    {
        // Measured in the semibold font whether selected or not, so that selecting a card does not
        // change the height of its cell.
        setFixedHeight(QFontMetrics(uiFont(11, QFont::DemiBold, 0.0, true)).height() + 2);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    void setDay(const QString &day)
    {
        m_day = day;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen((m_selected ? RDColor::ink : RDColor::muted).color());
        painter.setFont(uiFont(11, m_selected ? QFont::DemiBold : QFont::Normal, 0.0, true));
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, m_day);
    }

private:
    QString m_day;
    bool m_selected;
};

// A stretch of rail between two cards, with the older side's year at a year change.
class StripConnector final : public QWidget
{
public:
    StripConnector(const std::optional<QString> &year, QWidget *parent) : QWidget(parent) { setYear(year); }

    void setYear(const std::optional<QString> &year)
    {
        m_year = year;
        // The year needs 64 to fit under the rail; a plain link takes 20. The width is set anew on
        // each call because a kept connector can gain or lose its year when the data changes.
        setFixedWidth(year ? 64 : 20);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // 96 + 9 = 105, level with the middle of the dots in the neighbouring cells.
        const qreal railY = stripCardHeight + 9;
        painter.setPen(QPen(RDColor::border.color(), 2));
        painter.drawLine(QPointF(0, railY), QPointF(width(), railY));
        if (!m_year)
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::muted.color(0.7));
        painter.drawRoundedRect(QRectF(width() / 2.0 - 1, railY - 6, 2, 12), 1, 1);
        painter.setPen(RDColor::secondary.color());
        painter.setFont(uiFont(11, QFont::DemiBold));
        painter.drawText(QRectF(0, railY + 9, width(), 18), Qt::AlignHCenter | Qt::AlignTop, *m_year);
    }

private:
    std::optional<QString> m_year;
};

// The present, at the newest end of the rail: a dot and a dashed stretch, "Today" under it.
class StripTodayColumn final : public QWidget
{
public:
    explicit StripTodayColumn(QWidget *parent) : QWidget(parent)
    {
        setToolTip(QStringLiteral("Today"));
        const int label = QFontMetrics(uiFont(11, QFont::Medium)).horizontalAdvance(QStringLiteral("Today"));
        // The column is at least 40 wide so that some dashed line follows the dot, and wider where
        // the font makes "Today" longer.
        setFixedWidth(std::max(40, label + 2));
        // 96 for the card, 18 for the dot row and 20 for the label. This column has no child
        // widgets that could give it a height.
        setMinimumHeight(stripCardHeight + 18 + 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal railY = stripCardHeight + 9;
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::muted.color(0.6));
        painter.drawEllipse(QRectF(0, railY - 3, 6, 6));
        QPen dashed(RDColor::border.color(), 2, Qt::CustomDashLine);
        dashed.setDashPattern({ 2, 2 });
        painter.setPen(dashed);
        painter.drawLine(QPointF(6, railY), QPointF(width(), railY));
        painter.setPen(RDColor::muted.color());
        painter.setFont(uiFont(11, QFont::Medium));
        painter.drawText(QRectF(0, railY + 9, width(), 18), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Today"));
    }
};

// Where tracking began, at the oldest end: the listing's flag over a ring that ends the rail.
class StripStartColumn final : public QWidget
{
public:
    StripStartColumn(const std::optional<Baseline> &baseline, QWidget *parent) : QWidget(parent)
    {
        setFixedWidth(60);
        setMinimumHeight(stripCardHeight + 18 + 20);
        setBaseline(baseline);
    }

    void setBaseline(const std::optional<Baseline> &baseline)
    {
        // Without a baseline the column keeps its place and its ring, but shows no flag, no day
        // and a tip without a date.
        m_flag = baseline.has_value();
        m_day = baseline ? dayText(baseline->date) : QString();
        setToolTip(baseline ? QStringLiteral("Tracking started ") + dayText(baseline->date, DayYear::shown) : QStringLiteral("Tracking started"));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal railY = stripCardHeight + 9;
        if (m_flag)
            paintStepIcon(painter, QRectF(width() / 2.0 - 11, stripCardHeight - 22, 22, 22), accentIconStyle(QStringLiteral("flag.fill"), 22));
        painter.setPen(QPen(RDColor::border.color(), 2));
        painter.drawLine(QPointF(0, railY), QPointF(26, railY));
        painter.setPen(QPen(RDColor::muted.color(0.6), 1.5));
        painter.setBrush(Qt::NoBrush);
        // With its 1.5 pen the ring spans 26 to 34: it meets the end of the line at 26 and is
        // centred on 30, half of the column's width.
        painter.drawEllipse(QRectF(26.75, railY - 3.25, 6.5, 6.5));
        painter.setPen(RDColor::muted.color());
        painter.setFont(uiFont(11, QFont::Normal, 0.0, true));
        painter.drawText(QRectF(0, railY + 9, width(), 18), Qt::AlignHCenter | Qt::AlignTop, m_day);
    }

private:
    bool m_flag = false;
    QString m_day;
};

// One change on the rail: its card, then its dot and its day under it.
class StripCell final : public QWidget
{
public:
    StripCell(const ChangeEvent &event, bool selected, QWidget *parent)
        : QWidget(parent), m_card(new StripCard(event, selected, QSize(stripCardWidth, stripCardHeight), this)),
          m_dot(new StripRailDot(overallTone(event), selected, this)),
          m_day(new StripDayLabel(dayText(event.date), selected, this))
    {
        auto *column = bareColumn(this, 0);
        column->addWidget(m_card);
        column->addWidget(m_dot);
        m_day->setToolTip(dateKindHelp(event.dateKind));
        column->addWidget(m_day);
        // Takes up spare height, so the card stays at the top and its dot stays on the rail's
        // line.
        column->addStretch(1);
    }

    StripCard *card() const { return m_card; }

    // Brings a kept cell up to date in place. The card ignores an event equal to its own; the dot
    // and the day are set each time.
    void setEvent(const ChangeEvent &event)
    {
        m_card->setEvent(event);
        m_dot->setTone(overallTone(event));
        m_day->setDay(dayText(event.date));
        m_day->setToolTip(dateKindHelp(event.dateKind));
    }

    void setSelected(bool selected)
    {
        m_card->setSelected(selected);
        m_dot->setSelected(selected);
        m_day->setSelected(selected);
    }

private:
    StripCard *m_card;
    StripRailDot *m_dot;
    StripDayLabel *m_day;
};

// A card is a button to assistive tools, by its label, with its sentence of figures as the
// description; it carries the selected state while the page shows its change.
class StripCardAccessible final : public QAccessibleWidget
{
public:
    explicit StripCardAccessible(StripCard *card) : QAccessibleWidget(card, QAccessible::Button) { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Selectable is reported for every card, so that a card that is not selected still reads
        // as one that can be.
        state.selectable = true;
        state.selected = card()->isSelected();
        return state;
    }

    // The press action is put before the widget's own actions, as a plain QAccessibleWidget offers
    // none for clicking.
    QStringList actionNames() const override { return QStringList { pressAction() } + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            card()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because stripCardAccessible creates this interface for a StripCard and
    // nothing else.
    StripCard *card() const { return static_cast<StripCard *>(widget()); }
};

QAccessibleInterface *stripCardAccessible(const QString &, QObject *object)
{
    auto *card = qobject_cast<StripCard *>(object);
    // Qt asks installed factories about objects of other classes too; null leaves those to the
    // next factory or to Qt's own interface.
    return card ? new StripCardAccessible(card) : nullptr;
}

// A cell and the link after it share one event key and one keyed column, so the prefixes keep
// their entries apart.
QString stripCellKey(const QString &key)
{
    return QStringLiteral("cell ") + key;
}

QString stripLinkKey(const QString &key)
{
    return QStringLiteral("link ") + key;
}

} // namespace

// Gives the year to print between event index and the next older one, or none when both fall in
// the same year. An event of 2025 followed by one of 2024 gives "2024". The year is the first four
// characters of the date, so this depends on dates that begin with it.
std::optional<QString> connectorYear(const ReleasesPayload &data, std::size_t index)
{
    if (index >= data.events.size())
        return std::nullopt;
    std::optional<QString> next;
    // The oldest event has no older neighbour and is compared with the baseline. Without a
    // baseline its connector shows no year.
    if (index + 1 < data.events.size())
        next = data.events[index + 1].date;
    else if (data.baseline)
        next = data.baseline->date;
    if (!next || data.events[index].date.left(4) == next->left(4))
        return std::nullopt;
    return next->left(4);
}

QString stripCountText(const ReleasesPayload &data)
{
    const auto count = static_cast<std::int64_t>(data.events.size());
    // Only exactly 1 takes the singular, so an empty history is worded in the plural.
    QString text = plainIntegerText(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
    if (data.baseline)
        text += QStringLiteral(" \u00B7 since ") + dayText(data.baseline->date, DayYear::shown);
    return text;
}

// Gives the card's two lines, trying the lead metric first, then the top-10 change, then the
// waiting text. An empty second line is a signal to paintEvent, which then draws the first as a
// small muted line instead of a large figure.
std::pair<QString, QString> StripCard::resultLines(const ChangeEvent &event)
{
    if (const auto lead = leadMetric(event)) {
        const QString mark = lead->tone == RelTone::up ? text::up : text::down;
        const QString kind = lead->kind == RelMetric::Kind::downloads ? QStringLiteral("downloads")
            : lead->kind == RelMetric::Kind::conversion             ? QStringLiteral("conversion")
                                                                    : QStringLiteral("in the top 10");
        return {mark + QLatin1Char(' ') + lead->change, kind};
    }
    // Reached when the event has a read but no lead metric; paintEvent colours this case by the
    // same top-10 change.
    if (event.impact.hasRead())
        return {signedCountText(top10ChangeOf(event.impact.summary)), QStringLiteral("in the top 10")};
    // While the result is pending, the card names the first day of the window after the change.
    if (event.impact.status == QLatin1String("pending"))
        return {QStringLiteral("Results ") + dayText(event.impact.afterRange.start), QString()};
    return {QStringLiteral("No rank data"), QString()};
}

StripCard::StripCard(const ChangeEvent &event, bool selected, QSize size, QWidget *parent)
    : QAbstractButton(parent), m_event(event), m_selected(selected), m_size(size), m_shownSelection(selected ? 1.0 : 0.0),
      m_fade(stripSelectionFade(this, &m_shownSelection))
{
    // A static initialiser runs once in the process, so the factory is installed with the first
    // card and not again for later ones.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(stripCardAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint the card when the pointer enters or leaves. paintEvent reads underMouse()
    // for the border, which would otherwise stay in its old colour.
    setAttribute(Qt::WA_Hover);
    setToolTip(metricsSentence(event));
    setAccessibleName(eventLabel(event));
    // The selection lives in m_selected and is set from outside; a checkable button would switch
    // its own state on a click, before the page has chosen.
    setCheckable(false);
}

void StripCard::setEvent(const ChangeEvent &event)
{
    // fillRail calls this for every cell on each update, so an unchanged card is left without a
    // repaint.
    if (event == m_event)
        return;
    m_event = event;
    setToolTip(metricsSentence(event));
    setAccessibleName(eventLabel(event));
    update();
}

void StripCard::setSelected(bool selected)
{
    // fillRail repeats the current state as well. Without this return each update would restart
    // the fade and announce a change that did not happen.
    if (selected == m_selected)
        return;
    m_selected = selected;
    stripFadeSelection(this, m_fade, &m_shownSelection, selected);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // The flag names which state changed, not its new value. A listener reads the value from
        // state(), so m_selected has to be set before the event is sent.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void StripCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves 1 on three sides for the border and 2 at the bottom, where the shadow is drawn 1
    // lower than the card.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::shadow.color());
    painter.drawRoundedRect(box.translated(0, 1), 14, 14);
    const qreal shown = m_shownSelection;
    painter.setBrush(stripBlend(RDColor::card.color(), RDColor::accentSoft.color(), shown));
    const QColor idle = underMouse() ? RDColor::muted.color(0.5) : RDColor::border.color();
    // The border goes from the idle or hover colour to the accent and from 1 to 1.5 wide, so
    // hovering shows less as the selection weight rises and not at all at 1.
    painter.setPen(QPen(stripBlend(idle, RDColor::accent.color(), shown), 1 + 0.5 * shown));
    painter.drawRoundedRect(box, 14, 14);
    if (showsFocusRing(this))
        paintFocusRing(painter, box, 14);

    // On a 132 by 96 card the box is 130 by 93, which leaves 110 by 73 for the content.
    const QRectF inner = box.adjusted(10, 10, -10, -10);
    StepIconStyle icon = accentIconStyle(m_event.version ? QStringLiteral("shippingbox") : QStringLiteral("textformat"), 22);
    // The tint is switched rather than blended, halfway through the fade.
    if (shown >= 0.5)
        icon.tint = RDColor::card;
    paintStepIcon(painter, QRectF(inner.left(), inner.top(), 22, 22), icon);
    painter.setPen(RDColor::secondary.color());
    painter.setFont(uiFont(12, QFont::DemiBold));
    // The 22 icon and a gap of 8 take the first 30, which leaves 80 of the 110 for the label;
    // longer labels are shortened to fit.
    const QRectF labelBox(inner.left() + 30, inner.top(), inner.width() - 30, 22);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                     elidedLine(painter.fontMetrics(), eventLabel(m_event), int(labelBox.width())));

    const auto [first, second] = resultLines(m_event);
    // resultLines returns text only, so the metric is fetched again for its tone.
    const auto lead = leadMetric(m_event);
    if (second.isEmpty()) {
        painter.setPen(RDColor::muted.color());
        painter.setFont(uiFont(11.5, QFont::Medium));
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom,
                         elidedLine(painter.fontMetrics(), first, int(inner.width())));
        return;
    }
    DynamicColor tone = RDColor::ink;
    if (lead) {
        tone = lead->tone == RelTone::up ? RDColor::good : RDColor::bad;
    } else {
        // A second line without a lead metric comes only from the branch with a read, so the
        // summary holds figures here. No change stays in ink.
        const std::int64_t change = top10ChangeOf(m_event.impact.summary);
        tone = change > 0 ? RDColor::good : (change < 0 ? RDColor::bad : RDColor::ink);
    }
    painter.setPen(RDColor::muted.color());
    painter.setFont(uiFont(11, QFont::Medium));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, second);
    painter.setPen(tone.color());
    painter.setFont(uiFont(17, QFont::DemiBold, 0.0, true));
    // Both lines are aligned to the bottom; raising this one's box by 16 puts the figure above its
    // caption.
    painter.drawText(inner.adjusted(0, 0, 0, -16), Qt::AlignLeft | Qt::AlignBottom, first);
}

void StripCard::keyPressEvent(QKeyEvent *event)
{
    if (isReturnKey(event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

VersionStrip::VersionStrip(const ReleasesPayload &data, std::optional<std::size_t> selected,
                           std::function<void(std::size_t)> pick, QWidget *parent)
    : QWidget(parent), m_count(data.events.size()), m_selected(selected), m_pick(std::move(pick)),
      m_glide(new QVariantAnimation(this))
{
    // An index past the end is treated as no selection, before the chevrons and the rail use it.
    if (m_selected && *m_selected >= m_count)
        m_selected.reset();
    // The strip can hold the focus after a click, which sends the arrow keys to its keyPressEvent,
    // but it is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = bareColumn(this, 10);
    auto *header = bareRow(nullptr, 8);
    // The count beside the title, or under it where the window is too narrow for both on one line.
    auto *titles = new QWidget(this);
    auto *titlesLayout = new LeadBlockLayout(8, 0, titles);
    titlesLayout->setContentsMargins(0, 0, 0, 0);
    titlesLayout->setLeadAtEnd(true);
    auto *title = new RDSectionTitle(QStringLiteral("Every change"), std::nullopt, titles);
    titlesLayout->addWidget(title);
    titlesLayout->setBesideFrom(title->sizeHint().width());
    m_countLabel = new TextLabel(stripCountText(data), uiFont(12.5), RDColor::muted, titles);
    titlesLayout->addWidget(m_countLabel);
    header->addWidget(titles);
    header->addStretch(1);
    m_previous = new StripChevron(QStringLiteral("chevron.left"), this);
    m_next = new StripChevron(QStringLiteral("chevron.right"), this);
    setNameAndTip(m_previous, QStringLiteral("Newer"));
    setNameAndTip(m_next, QStringLiteral("Older"));
    // Reads both chevrons, m_count and m_selected, so it has to come after all four are set.
    refreshChevrons();
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    header->addWidget(m_previous);
    header->addWidget(m_next);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The cards are the Tab stops; the rail itself takes no focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar: the chevrons, the arrow keys and a sideways swipe move along the rail.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // 96 for the card, 18 for the dot, 24 for the day and 14 to spare: 152 in all.
    m_scroll->setFixedHeight(stripCardHeight + 18 + 24 + 14);
    column->addWidget(m_scroll);
    // Needs m_scroll, which receives the rail.
    buildRail(data);

    m_glide->setDuration(kReleaseStripGlideMs);
    m_glide->setEasingCurve(easeInOutMotion(0).easing);
    // The scroll bar is hidden by policy but still holds the position, so moving its value moves
    // the rail.
    connect(m_glide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->horizontalScrollBar()->setValue(value.toInt()); });
}

// Runs once, from the constructor. It makes the fixed ends of the rail; the cells and links
// between them come from fillRail, which later updates call on its own.
void VersionStrip::buildRail(const ReleasesPayload &data)
{
    auto *rail = new QWidget;
    rail->setAutoFillBackground(false);
    auto *row = bareRow(rail, 0);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(new StripTodayColumn(rail), 0, Qt::AlignTop);
    m_start = new StripStartColumn(data.baseline, rail);
    row->addWidget(m_start, 0, Qt::AlignTop);
    row->addStretch(1);
    // The scroll area takes ownership of the rail, which was made without a parent. This comes
    // after the layout is installed and before fillRail, which gets the rail back from the scroll
    // area.
    m_scroll->setWidget(rail);
    // The Today column holds index 0, so the keyed items start at 1 and the start column stays
    // behind them.
    m_railItems.setPlacer(boxPlacer(row, 1));
    fillRail(data);
}

// Makes the rail match data. m_count and m_selected must already belong to the same data, as the
// loop reads data.events up to m_count.
void VersionStrip::fillRail(const ReleasesPayload &data)
{
    QWidget *rail = m_scroll->widget();
    static_cast<StripStartColumn *>(m_start)->setBaseline(data.baseline);
    // The lists are emptied, not the widgets: kept cells are entered again in their new order, and
    // cards of events that are gone are no longer reachable by index.
    m_keys.clear();
    m_cards.clear();
    m_cells.clear();
    QStringList items;
    const QStringList keys = eventKeys(data);
    for (std::size_t i = 0; i < m_count; ++i) {
        const ChangeEvent &event = data.events[i];
        const QString &key = keys.at(qsizetype(i));
        const bool isSelected = m_selected == i;
        // The maker runs only for a key without a widget, so the filter and the click handler are
        // attached once per cell. The handler holds a copy of the key and not the index, because a
        // newer event moves the card from index 0 to 1 while its key stays the same.
        auto *cell = static_cast<StripCell *>(m_railItems.ensure(stripCellKey(key), [&]() -> QWidget * {
            auto *made = new StripCell(event, isSelected, rail);
            made->card()->installEventFilter(this);
            connect(made->card(), &QAbstractButton::clicked, this, [this, key] {
                // A click leaves the arrow keys stepping the pick; a card the keyboard is on keeps the focus.
                if (focusedCard() < 0)
                    setFocus(Qt::MouseFocusReason);
                // The index is looked up at the time of the click; a key that is no longer listed
                // picks nothing.
                if (const qsizetype at = m_keys.indexOf(key); at >= 0)
                    m_pick(static_cast<std::size_t>(at));
            });
            return made;
        }));
        cell->setEvent(event);
        cell->setSelected(isSelected);
        auto *link = static_cast<StripConnector *>(
            m_railItems.ensure(stripLinkKey(key), [&]() -> QWidget * { return new StripConnector(std::nullopt, rail); }));
        // Set for kept links as well, since the year depends on the older neighbour, which can
        // change while this event does not.
        link->setYear(connectorYear(data, i));
        m_keys << key;
        m_cards.push_back(cell->card());
        m_cells.push_back(cell);
        // Each cell is followed by the link to its older neighbour; the link after the oldest one
        // joins the start column.
        items << stripCellKey(key) << stripLinkKey(key);
    }
    m_railItems.reconcile(items);
}

void VersionStrip::setData(const ReleasesPayload &data, std::optional<std::size_t> selected)
{
    // Set before fillRail and refreshChevrons, which both read it.
    m_count = data.events.size();
    m_selected = selected && *selected < m_count ? selected : std::nullopt;
    m_countLabel->setText(stripCountText(data));
    // The rail keeps its scroll position: only the cards of new events are made.
    m_glide->stop();
    fillRail(data);
    refreshChevrons();
}

// Without a selection both chevrons are off. With three changes, index 0 allows only Older, 1
// allows both and 2 allows only Newer.
void VersionStrip::refreshChevrons()
{
    m_previous->setEnabled(m_selected && *m_selected > 0);
    m_next->setEnabled(m_selected && *m_selected + 1 < m_count);
}

void VersionStrip::setSelected(std::optional<std::size_t> selected)
{
    if (selected && *selected >= m_count)
        selected.reset();
    // The same selection again does not scroll, so a rail the reader has moved by hand stays where
    // it is.
    if (selected == m_selected)
        return;
    m_selected = selected;
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        static_cast<StripCell *>(m_cells[i])->setSelected(m_selected == i);
    refreshChevrons();
    centreSelected();
}

void VersionStrip::centreSelected()
{
    if (!m_selected)
        return;
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    // Runs a pending layout now; otherwise the cell's position and the scroll range could still be
    // the old ones.
    m_scroll->widget()->layout()->activate();
    // The cell is measured because it lies directly on the rail; the card's own position is
    // relative to its cell.
    const QWidget *cell = m_cards[*m_selected]->parentWidget();
    // Puts the middle of the cell in the middle of the view: a centre at 700 in a view 600 wide
    // gives 400. Near either end the clamp stops at the edge of the scroll range.
    const int goal = std::clamp(cell->geometry().center().x() - m_scroll->viewport()->width() / 2, bar->minimum(),
                                bar->maximum());
    m_glide->stop();
    // Off screen, with reduced motion or already in place, the position is set at once and no
    // glide starts.
    if (!isVisible() || reduceMotion() || goal == bar->value()) {
        bar->setValue(goal);
        return;
    }
    m_glide->setStartValue(bar->value());
    m_glide->setEndValue(goal);
    m_glide->start();
}

void VersionStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show brings the selected card into view; later ones keep the scroll position.
    if (m_revealed)
        return;
    m_revealed = true;
    // The rail is laid out when the posted layout requests have run.
    QTimer::singleShot(0, this, [this] { revealSelected(); });
}

void VersionStrip::revealSelected()
{
    // Checked again because this runs from a timer, and the data or the selection may have changed
    // since the show event.
    if (!m_selected || *m_selected >= m_cards.size())
        return;
    m_scroll->widget()->layout()->activate();
    if (*m_selected == 0)
        m_scroll->horizontalScrollBar()->setValue(0); // the Today mark stays in view
    else
        m_scroll->ensureWidgetVisible(m_cards[*m_selected]->parentWidget(), 60, 0);
}

void VersionStrip::step(int by)
{
    if (!m_selected)
        return;
    // Signed, so that stepping back from index 0 gives -1 and fails the range test instead of
    // wrapping to a huge index. m_selected is left alone: the step is only reported through
    // m_pick.
    const auto target = static_cast<std::int64_t>(*m_selected) + by;
    if (target >= 0 && target < static_cast<std::int64_t>(m_count))
        m_pick(static_cast<std::size_t>(target));
}

// Gives the index of the card that has the keyboard focus, or -1 when the focus is elsewhere or
// nowhere. The click handler and moveCardFocus both take a negative value as "no card".
qsizetype VersionStrip::focusedCard() const
{
    const QWidget *held = QApplication::focusWidget();
    const auto at = std::find(m_cards.cbegin(), m_cards.cend(), held);
    return held && at != m_cards.cend() ? at - m_cards.cbegin() : -1;
}

bool VersionStrip::eventFilter(QObject *watched, QEvent *event)
{
    auto *card = qobject_cast<StripCard *>(watched);
    if (!card)
        return QWidget::eventFilter(watched, event);
    // The rail has no scroll bar: a card the keyboard reaches scrolls into view.
    if (event->type() == QEvent::FocusIn && card->parentWidget())
        m_scroll->ensureWidgetVisible(card->parentWidget(), 24, 0);
    // The strip walks its cards before the scroll area around them would scroll by the arrow keys.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier
        && moveCardFocus(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Moves the focus between cards without picking one. The result says whether the key was used, and
// eventFilter then keeps it from the card.
bool VersionStrip::moveCardFocus(int key)
{
    const qsizetype index = focusedCard();
    if (index < 0)
        return false;
    // Left and Right follow the screen and swap in a right-to-left layout. Up and Down always mean
    // newer and older.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    qsizetype next = index;
    switch (key) {
    case Qt::Key_Left: next = rightToLeft ? index + 1 : index - 1; break;
    case Qt::Key_Right: next = rightToLeft ? index - 1 : index + 1; break;
    case Qt::Key_Up: next = index - 1; break;
    case Qt::Key_Down: next = index + 1; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = qsizetype(m_cards.size()) - 1; break;
    default: return false;
    }
    // At either end the key is still taken: the focus does not leave the strip sideways.
    if (next >= 0 && next < qsizetype(m_cards.size()) && next != index) {
        // Setting the focus from code does not count as keyboard use by itself, so the window is
        // marked as one where the keyboard moved the focus.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        m_cards[std::size_t(next)]->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void VersionStrip::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Applies when the strip itself has the focus; with a card focused, the filter has already
    // taken the arrows. Here they step the pick, not the focus.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_selected) {
        step(key == Qt::Key_Left ? -1 : 1);
        // The key counts as used even at either end, where step does nothing, so it is not passed
        // on to the parent.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velmora::releases
