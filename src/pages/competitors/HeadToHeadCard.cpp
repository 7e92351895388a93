#include "pages/competitors/HeadToHeadCard.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora::competitors {

namespace {

constexpr int kSegmentGap = 2;

QWidget *legendSwatch(DynamicColor colour, double opacity, QWidget *parent)
{
    class Swatch final : public QWidget
    {
    public:
        Swatch(DynamicColor colour, double opacity, QWidget *parent) : QWidget(parent), m_colour(colour), m_opacity(opacity)
        {
            setFixedSize(12, 9);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colour.color(m_opacity));
            painter.drawRoundedRect(QRectF(rect()), 3, 3);
        }

    private:
        DynamicColor m_colour;
        double m_opacity;
    };
    return new Swatch(colour, opacity, parent);
}

void addLegendItem(QHBoxLayout *row, DynamicColor colour, double opacity, const QString &label, QWidget *parent)
{
    row->addWidget(legendSwatch(colour, opacity, parent));
    row->addSpacing(5);
    row->addWidget(new TextLabel(label, uiFont(11.5), RDColor::muted, parent));
}

} // namespace

SplitBar::SplitBar(const HeadToHeadRow &row, qint64 scale, QWidget *parent) : QWidget(parent), m_row(row), m_scale(scale)
{
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(row.help());
}

void SplitBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal available = std::max<qreal>(width() - kSegmentGap, 0);
    const SegmentWidths widths = segmentWidths(m_row, m_scale, available);
    painter.setFont(uiFont(11, QFont::DemiBold));
    const auto segment = [&](qreal x, qreal w, qint64 count, const QColor &fill, const QColor &text) {
        if (w <= 0)
            return;
        const QRectF r(x, 0, w, height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(r, 4, 4);
        if (count >= 1) {
            painter.setPen(text);
            painter.drawText(r, Qt::AlignCenter, plainIntegerText(count));
        }
    };
    segment(0, widths.you, m_row.youAhead, RDColor::accent.color(), Qt::white);
    segment(widths.you + (widths.you > 0 ? kSegmentGap : 0), widths.them, m_row.themAhead, RDColor::muted.color(0.45), RDColor::ink.color());
}

HeadToHeadCard::HeadToHeadCard(const HeadToHead &rows, bool severalApps, QWidget *chips, QWidget *parent) : Card(16, 16, parent)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    auto *header = new QWidget(this);
    header->setToolTip(QStringLiteral("Searches you both rank for, split by who ranks higher on the week's median rank."));
    auto *top = new QHBoxLayout(header);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(10);
    top->addWidget(new TextLabel(QStringLiteral("Head to head"), uiFont(14, QFont::DemiBold), RDColor::ink, header));
    if (chips) {
        chips->setParent(header);
        top->addWidget(chips);
    }
    top->addStretch(1);
    addLegendItem(top, RDColor::accent, 1.0, QStringLiteral("You ahead or tied"), header);
    top->addSpacing(14);
    addLegendItem(top, RDColor::muted, 0.45, QStringLiteral("Them ahead"), header);
    column->addWidget(header);

    if (rows.rows.isEmpty())
        column->addWidget(new TextLabel(QStringLiteral("No shared searches this week"), uiFont(13), RDColor::muted, this));
    for (const HeadToHeadRow &row : rows.rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        auto *name = new QWidget(this);
        name->setFixedWidth(300);
        auto *nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(8);
        if (severalApps)
            nameRow->addWidget(new RowAppIcon(appIdentity(row.pair.app), 18, name));
        nameRow->addWidget(new AppStoreIcon(appIconUrl(row.pair.rival.iconUrl), 24, name));
        nameRow->addWidget(new TextLabel(row.pair.rival.name, uiFont(13), RDColor::ink, name), 1);
        if (const std::optional<RivalRole> role = roleOf(row.pair.rival.rivalRole))
            nameRow->addWidget(new RDTag(roleTag(*role), RDColor::secondary, name));
        line->addWidget(name);
        line->addWidget(new SplitBar(row, rows.scale, this), 1);
        auto *figure = new TextLabel(row.figure(), uiFont(12.5, QFont::DemiBold), row.good() ? RDColor::good : RDColor::bad, this);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figure->setFixedWidth(70);
        line->addWidget(figure);
        column->addLayout(line);
    }
}

} // namespace velmora::competitors
