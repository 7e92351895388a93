/*
 * Draws a finding as a tinted rounded panel with a label row and optional texts. InsightCard keeps
 * its Input as the one source of what it shows: the constructor and setInput both end in
 * showInput, which fills and hides the text lines, while paintEvent takes its colours from the
 * stored kind. The label row is handed the kind separately, so a change of kind has to reach both
 * the row and the panel.
 */
#include "design/InsightCard.h"

#include "design/Fonts.h"
#include "design/PictureCache.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora {

namespace {
// The round badge of the label row. It looks up its colours and symbol from the kind at each
// paint, so changing the kind needs only a repaint and no new layout.
class InsightDisc final : public QWidget
{
public:
    InsightDisc(InsightKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
    {
        setFixedSize(18, 18);
    }

    void setKind(InsightKind kind)
    {
        m_kind = kind;
        update();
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

InsightLabel::InsightLabel(InsightKind kind, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_disc(new InsightDisc(kind, this))
    , m_text(new TextLabel(label.toUpper(), uiFont(11, QFont::Bold, 0.8), insightAccent(kind), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    // Top alignment keeps the disc beside the first line when the label wraps.
    row->addWidget(m_disc, 0, Qt::AlignTop);
    // A long label takes a second line rather than losing its end.
    m_text->setLines(TextLabel::Lines::wrap);
    row->addWidget(m_text, 1);
}

void InsightLabel::setLabel(InsightKind kind, const QString &label)
{
    // The header knows the disc only as a QWidget because its class is local to this file. The
    // cast holds as long as the constructor makes m_disc an InsightDisc.
    static_cast<InsightDisc *>(m_disc)->setKind(kind);
    m_text->setText(label.toUpper());
    m_text->setColour(insightAccent(kind));
}

InsightCard::InsightCard(InsightKind kind, const QString &label, const std::optional<QString> &headline,
                         const std::optional<QString> &detail, QWidget *parent)
    : InsightCard(Input{kind, label, headline, detail}, parent)
{
}

InsightCard::InsightCard(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_label(new InsightLabel(input.kind, input.label, this))
    , m_headlineGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_headline(new TextLabel(QString(), uiFont(15, QFont::DemiBold), RDColor::ink, this))
    , m_detail(new TextLabel(QString(), uiFont(13), RDColor::secondary, this))
    , m_layout(new QVBoxLayout)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(6);
    stack->addWidget(m_label);
    // The stack owns the spacer from here on; m_headlineGap is kept only to resize it.
    stack->addSpacerItem(m_headlineGap);
    m_headline->setLines(TextLabel::Lines::wrap);
    stack->addWidget(m_headline);
    m_detail->setLines(TextLabel::Lines::wrap);
    stack->addWidget(m_detail);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    // m_layout is made without a parent and gets its owner here. Its place before the stretch
    // keeps added content directly under the texts, with spare height going below.
    stack->addLayout(m_layout);
    stack->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showInput();
}

void InsightCard::setInput(const Input &input)
{
    // An equal input costs no relayout or repaint.
    if (input == m_input)
        return;
    m_input = input;
    m_label->setLabel(input.kind, input.label);
    showInput();
    // The panel's colours follow the kind, so the card itself must repaint even if no text
    // changed.
    update();
}

// Reads m_input, so setInput must store the new value first. A headline shows whenever it is
// present, even as an empty string, while an empty detail is hidden like a missing one.
void InsightCard::showInput()
{
    m_headline->setText(m_input.headline.value_or(QString()));
    m_headline->setVisible(m_input.headline.has_value());
    // The gap addSpacing would make above the headline, only while the headline shows.
    m_headlineGap->changeSize(0, m_input.headline ? 4 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    const bool detail = m_input.detail && !m_input.detail->isEmpty();
    m_detail->setText(m_input.detail.value_or(QString()));
    m_detail->setVisible(detail);
    // Resizing a spacer does not tell its layout, which would otherwise go on using the old gap.
    layout()->invalidate();
}

void InsightCard::paintEvent(QPaintEvent *)
{
    // Antialiasing a card's rounded panel is most of its paint, and the cards of a row share a size and
    // come back with the page: each panel is painted once for its size and colours and copied after that.
    QPainter painter(this);
    const QColor fill = insightBackground(m_input.kind).color();
    const QColor border = insightBorder(m_input.kind).color();
    // Colours are resolved at each paint and passed along with the size, so a changed palette gets
    // its own picture. Anything else that came to vary the drawing would have to be passed too.
    drawCachedPicture(painter, rect(), QStringLiteral("velmora-insight"), {fill, border}, [&](QPainter &panelPainter) {
        panelPainter.setRenderHint(QPainter::Antialiasing);
        panelPainter.setPen(Qt::NoPen);
        panelPainter.setBrush(fill);
        const QRectF panel(QPointF(0, 0), QSizeF(size()));
        panelPainter.drawRoundedRect(panel, 16, 16);
        panelPainter.setPen(QPen(border, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        panelPainter.setBrush(Qt::NoBrush);
        // A stroke 1 wide is centred on its path, so the half-unit inset keeps it inside the
        // panel: on a 200 wide card the left stroke covers 0 to 1 and the right 199 to 200. The
        // radius shrinks by the same half, 16 to 15.5, to stay parallel to the fill's corner.
        panelPainter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
    });
}

} // namespace velmora
