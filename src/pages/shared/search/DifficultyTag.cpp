/*
 * Shows a difficulty word in its colour on one line, shortened with an ellipsis when space is
 * tight. Measuring and painting both use shownText() and m_font, so the size asked for fits the
 * text that is drawn.
 */
#include "pages/shared/search/DifficultyTag.h"

#include "design/Fonts.h"
#include "design/PlainText.h"
#include "pages/shared/search/SearchScore.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace velmora::search {

DifficultyTag::DifficultyTag(const std::optional<QString> &difficulty, qreal size, QWidget *parent)
    : QWidget(parent), m_font(tagFont(size))
{
    // The width may shrink below the hint, down to the minimum hint, while the height stays fixed.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setDifficulty(difficulty);
}

void DifficultyTag::setDifficulty(const std::optional<QString> &difficulty)
{
    m_difficulty = difficulty;
    setToolTip(plainToolTip(difficultyHelpText(difficulty)));
    setAccessibleName(shownText(difficulty));
    // The hint depends on the word, so the layout has to ask again; update() alone would repaint
    // at the old width.
    updateGeometry();
    update();
}

QString DifficultyTag::shownText(const std::optional<QString> &difficulty)
{
    // The service's word for the difficulty is outside text: it is measured and drawn up to the kit's bound.
    return difficulty ? boundedText(*difficulty) : QStringLiteral("\u2013");
}

QFont DifficultyTag::tagFont(qreal size)
{
    return uiFont(size, QFont::Medium);
}

QSize DifficultyTag::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounding up matters because painting elides at the whole-pixel width: a text 30.2 wide asks
    // for 31, where 30 would cut it.
    return QSize(qCeil(metrics.horizontalAdvance(shownText(m_difficulty))), qCeil(metrics.height()));
}

QSize DifficultyTag::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // The narrowest useful width is that of the ellipsis alone.
    return QSize(qCeil(metrics.horizontalAdvance(QStringLiteral("\u2026"))), qCeil(metrics.height()));
}

void DifficultyTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(difficultyColor(m_difficulty).color());
    const QString text = QFontMetricsF(m_font).elidedText(shownText(m_difficulty), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace velmora::search
