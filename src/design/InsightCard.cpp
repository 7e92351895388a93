#include "design/InsightCard.h"

#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora {

namespace {
class InsightDisc final : public QWidget
{
public:
    InsightDisc(InsightKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(insightAccent(m_kind).color());
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, insightSymbol(m_kind), QRectF(rect()), 12, RDColor::page.color());
    }

private:
    InsightKind m_kind;
};
} // namespace

InsightLabel::InsightLabel(InsightKind kind, const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addWidget(new InsightDisc(kind, this), 0, Qt::AlignVCenter);
    auto *text = new TextLabel(label.toUpper(), uiFont(11, QFont::Bold, 0.8), insightAccent(kind), this);
    row->addWidget(text, 1, Qt::AlignVCenter);
}

InsightCard::InsightCard(InsightKind kind, const QString &label, const std::optional<QString> &headline,
                         const std::optional<QString> &detail, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_layout(new QVBoxLayout)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(6);
    stack->addWidget(new InsightLabel(kind, label, this));
    if (headline) {
        stack->addSpacing(4);
        auto *line = new TextLabel(*headline, uiFont(15, QFont::DemiBold), RDColor::ink, this);
        line->setLines(TextLabel::Lines::wrap);
        stack->addWidget(line);
    }
    if (detail && !detail->isEmpty()) {
        auto *line = new TextLabel(*detail, uiFont(13), RDColor::secondary, this);
        line->setLines(TextLabel::Lines::wrap);
        stack->addWidget(line);
    }
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    stack->addLayout(m_layout);
    stack->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void InsightCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(insightBackground(m_kind).color());
    const QRectF panel(rect());
    painter.drawRoundedRect(panel, 16, 16);
    painter.setPen(QPen(insightBorder(m_kind).color(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

} // namespace velmora
