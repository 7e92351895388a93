/*
 * The marks look up their colours at each paint rather than storing fixed ones. The all-apps icon
 * paints only its backing square; the icons and rims on it are child widgets, rebuilt whenever the
 * URLs are set. The spark line keeps its values and works out its points at each paint, so it
 * follows a resize.
 */
#include "pages/shared/overview/OverviewMarks.h"

#include "design/PlainText.h"
#include "design/Symbols.h"
#include "pages/shared/AppStoreIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::overview {

namespace {

// The card-coloured rim of one icon of the stack, drawn inside the icon's square and over it, so the
// next icon of the stack covers this one rim and all.
class StackedIconRim final : public QWidget
{
public:
    explicit StackedIconRim(QWidget *parent)
        : QWidget(parent)
    {
        // The rim covers its icon, so it must let mouse events through.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(RDColor::card.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = 0.225 * width();
        // A stroke is centred on its path, so the inset of half the pen width keeps the outer half
        // of the rim from being clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }
};

} // namespace

StillChangingIcon::StillChangingIcon(qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setToolTip(QStringLiteral("May still change: Apple can revise this for 2 days"));
    setAccessibleName(QStringLiteral("May still change"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StillChangingIcon::sizeHint() const
{
    // Rounded up so the symbol keeps its margin: 12 gives 15, 13 gives 17.
    const int side = int(std::ceil(m_size * 1.25));
    return { side, side };
}

void StillChangingIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawSymbol(painter, QStringLiteral("clock.arrow.circlepath"), QRectF(rect()), m_size, RDColor::warn.color());
}

HorizontalRule::HorizontalRule(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HorizontalRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::border.color());
}

AllAppsIcon::AllAppsIcon(const QList<std::optional<QUrl>> &urls, int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("All apps"));
    setUrls(urls);
}

void AllAppsIcon::setUrls(const QList<std::optional<QUrl>> &urls)
{
    qDeleteAll(m_icons);
    m_icons.clear();
    // At size 40 an icon is 24 wide and would sit at 8 if centred; the offset of 6.8 puts the
    // first at 1 and the second at 15, on both axes. A lone app keeps the first place, off centre.
    const int iconSize = int(std::lround(0.6 * m_size));
    const double offset = 0.17 * m_size;
    for (qsizetype i = 0; i < std::min<qsizetype>(urls.size(), 2); ++i) {
        auto *icon = new AppStoreIcon(urls.at(i), iconSize, this);
        const double shift = i == 0 ? -offset : offset;
        icon->move(int(std::lround((m_size - iconSize) / 2.0 + shift)), int(std::lround((m_size - iconSize) / 2.0 + shift)));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Children added to a parent that is already visible stay hidden until shown, as when the
        // URLs change later.
        icon->show();
        // Made right after its icon, so it lies over that icon and under the next one.
        auto *rim = new StackedIconRim(this);
        rim->setGeometry(icon->geometry());
        rim->show();
        m_icons.append(icon);
        m_icons.append(rim);
    }
}

void AllAppsIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), 0.25 * m_size, 0.25 * m_size);
    painter.fillPath(square, RDColor::track.color());
}

QList<QPointF> miniSparkPoints(const QList<double> &values, QSizeF box)
{
    QList<QPointF> points;
    if (values.isEmpty())
        return points;
    // Starting at 1 avoids dividing by zero: a series of zeros lies flat along the bottom.
    double top = 1;
    for (double v : values)
        top = std::max(top, v);
    // Values 0, 2, 4 in a box 20 by 10 give a step of 10 and the points (0, 10), (10, 5), (20, 0),
    // since y grows downwards. A lone value lands at x 0.
    const double step = box.width() / double(std::max<qsizetype>(values.size() - 1, 1));
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({ double(i) * step, box.height() * (1 - values.at(i) / top) });
    return points;
}

MiniSpark::MiniSpark(QList<double> values, DynamicColor colour, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_colour(colour)
{
}

void MiniSpark::setValues(QList<double> values)
{
    m_values = std::move(values);
    update();
}

void MiniSpark::paintEvent(QPaintEvent *)
{
    const auto points = miniSparkPoints(m_values, size());
    // A line needs two points, so shorter series leave the widget blank.
    if (points.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_colour.color(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF(points));
}

} // namespace velmora::overview
