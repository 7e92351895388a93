/*
 * Implements the small building blocks of the home pages: captions, headings, update marks,
 * percent changes, cards and dividers. The painted widgets keep only their parameters and draw
 * themselves in paintEvent, fetching palette colours at each paint. Where size depends on content,
 * sizeHint and paintEvent use the same measures, and the two have to be changed together.
 * SectionHeading is composed of child widgets instead, and updates them in place.
 */
#include "pages/shared/overview/HomeWidgets.h"

#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "pages/shared/SmallViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

// Shared by PctDelta's sizeHint and paintEvent, so the text is drawn in the font it was measured
// with.
QFont deltaFont(qreal size)
{
    return uiFont(size, QFont::DemiBold, 0, true);
}

} // namespace

TextLabel *monoLabel(const QString &text, bool onInk, QWidget *parent)
{
    const DynamicColor colour = onInk ? fixedColor(0xFFFFFF).withAlpha(0.58) : RDColor::secondary;
    return new TextLabel(text.toUpper(), uiFont(10.5, QFont::Medium, 0.8, true), colour, parent);
}

void wrapLines(TextLabel *label)
{
    label->setLines(TextLabel::Lines::wrap);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Tells layouts to ask for the height at a given width. The policy is a local value, so the
    // flag takes effect only through setSizePolicy below.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
}

SectionHeading::SectionHeading(const QString &question, const QString &answer, const std::optional<QString> &info,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 5);
    auto *top = new QWidget(this);
    auto *row = bareRow(top, 6);
    row->addWidget(monoLabel(question, false, top));
    // Created even without an explanation and merely hidden, so setTexts can show it later without
    // rebuilding the row.
    m_info = new InfoDot(info.value_or(QString()), false, top);
    m_info->setVisible(info.has_value());
    row->addWidget(m_info);
    row->addStretch(1);
    column->addWidget(top);
    m_answer = new TextLabel(answer, uiFont(21, QFont::DemiBold), RDColor::ink, this);
    wrapLines(m_answer);
    column->addWidget(m_answer);
}

void SectionHeading::setTexts(const QString &answer, const std::optional<QString> &info)
{
    m_answer->setText(answer);
    m_info->setInfoText(info.value_or(QString()));
    // Closes an open explanation before its dot disappears, as there would be no dot left to close
    // it with.
    if (!info)
        m_info->setOpen(false);
    m_info->setVisible(info.has_value());
}

void paintUpdateDiamond(QPainter &painter, QPointF centre, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Must come before the rotation, so that the square turns about its own centre. In the reverse
    // order, a centre of (10, 0) would land near (7.1, 7.1).
    painter.translate(centre);
    painter.rotate(45);
    QPainterPath square;
    square.addRoundedRect(QRectF(-size / 2, -size / 2, size, size), 1.5, 1.5);
    painter.fillPath(square, BrandColor::yellow.color());
    painter.restore();
}

UpdateDiamond::UpdateDiamond(qreal size, QWidget *parent)
    : QWidget(parent), m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize UpdateDiamond::sizeHint() const
{
    // A square turned by 45° spans its diagonal, about 1.414 times its side; 1.45 leaves a little
    // room. A size of 10 gives 14.5, rounded up to 15.
    const int side = int(std::ceil(m_size * 1.45));
    return QSize(side, side);
}

void UpdateDiamond::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintUpdateDiamond(painter, QRectF(rect()).center(), m_size);
}

PctDelta::PctDelta(std::optional<qint64> pct, qreal size, QWidget *parent)
    : QWidget(parent), m_pct(pct), m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Absent and zero are treated alike throughout this class. The explicit hide keeps the widget
    // hidden when its parent is shown.
    if (!m_pct || *m_pct == 0)
        hide();
    setAccessibleName(text());
}

void PctDelta::setPct(std::optional<qint64> pct)
{
    if (pct == m_pct)
        return;
    m_pct = pct;
    setVisible(m_pct && *m_pct != 0);
    setAccessibleName(text());
    // The size hint depends on the text and the size policy is fixed, so the layout has to ask for
    // the hint again.
    updateGeometry();
    update();
}

QString PctDelta::text() const
{
    if (!m_pct || *m_pct == 0)
        return {};
    return percentMagnitudeText(*m_pct);
}

QSize PctDelta::sizeHint() const
{
    if (!m_pct || *m_pct == 0)
        return QSize(0, 0);
    const QFontMetricsF fm(deltaFont(m_size));
    const qreal arrow = m_size - 2;
    // Adds up the arrow, a gap of 1, the text and one spare pixel. At size 12 with a text 24.3
    // wide, that is 10 + 1 + 24.3, rounded up to 36, plus 1, so 37.
    return QSize(int(std::ceil(arrow + 1 + fm.horizontalAdvance(text()))) + 1, int(std::ceil(fm.height())));
}

void PctDelta::paintEvent(QPaintEvent *)
{
    if (!m_pct || *m_pct == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = (*m_pct < 0 ? BrandColor::red : BrandColor::green).color();
    const qreal arrow = m_size - 2;
    drawSymbol(painter, *m_pct < 0 ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up"),
               QRectF(0, (height() - arrow) / 2, arrow, arrow), arrow, colour);
    painter.setFont(deltaFont(m_size));
    painter.setPen(colour);
    // Starts after the arrow and the same gap of 1 that sizeHint counts.
    painter.drawText(QRectF(arrow + 1, 0, width() - arrow - 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

HomeCard::HomeCard(qreal radius, QWidget *parent)
    : QWidget(parent), m_layout(bareColumn(this, 0)), m_radius(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void HomeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path. The half-pixel inset keeps the border inside the
    // widget: at a width of 100 it runs from 0.5 to 99.5.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(panel, m_radius, m_radius);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(0.8), 1));
    painter.drawPath(path);
}

HomeDivider::HomeDivider(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    // The orientation is not stored. It only decides which side is fixed at 1 pixel, and painting
    // then fills whatever rectangle results.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void HomeDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::border.color());
}

} // namespace velmora::overview
