#include "design/MarkupLabel.h"

#include "design/WrappedHeights.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Read out as static text, as a label is.
QAccessibleInterface *markupLabelAccessible(const QString &, QObject *object)
{
    if (auto *widget = qobject_cast<MarkupLabel *>(object))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

// The alignment a word-wrapped QLabel lays its text out with: left, and centred in a taller box.
constexpr Qt::Alignment kAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

MarkupLabel::MarkupLabel(const QString &markup, QWidget *parent) : QWidget(parent), m_markup(markup)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(markupLabelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    m_document.setUndoRedoEnabled(false);
    m_document.setDocumentMargin(0);
    m_document.setDefaultFont(font());
    applyTextOption();
    m_document.setHtml(m_markup);
    setAccessibleName(text());
}

void MarkupLabel::applyTextOption()
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label);
    policy.setHeightForWidth(m_wrap);
    setSizePolicy(policy);
    QTextOption option = m_document.defaultTextOption();
    option.setAlignment(Qt::Alignment(QFlag(int(kAlignment) | Qt::TextExpandTabs | (m_wrap ? Qt::TextWordWrap : 0))));
    option.setWrapMode(m_wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    m_document.setDefaultTextOption(option);
}

void MarkupLabel::setWordWrap(bool wrap)
{
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    applyTextOption();
    forgetLayouts();
    updateGeometry();
    update();
}

void MarkupLabel::setMarkup(const QString &markup)
{
    if (markup == m_markup)
        return;
    m_markup = markup;
    m_document.setHtml(m_markup);
    forgetLayouts();
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString MarkupLabel::text() const
{
    return m_document.toPlainText();
}

void MarkupLabel::forgetLayouts()
{
    m_unwrapped.reset();
    m_widestWord.reset();
    m_heights = {};
}

QSizeF MarkupLabel::documentSizeAt(qreal width) const
{
    if (m_document.textWidth() != width)
        m_document.setTextWidth(width);
    return m_document.size();
}

const MarkupLabel::Unwrapped &MarkupLabel::unwrapped() const
{
    if (!m_unwrapped) {
        const QSizeF size = documentSizeAt(-1);
        m_unwrapped = Unwrapped { size.width(), size.height() };
    }
    return *m_unwrapped;
}

int MarkupLabel::textHeightAt(int width) const
{
    if (!m_wrap)
        return int(std::ceil(unwrapped().height));
    width = std::max(width, 0);
    for (const auto &entry : m_heights) {
        if (entry && entry->first == width)
            return entry->second;
    }
    // Shared with every other label of the same markup and font, so a page made again measures nothing;
    // the markup variant keeps these apart from plain and styled texts of the same words.
    constexpr int kMarkupVariant = -2;
    const int height = WrappedHeights::shared().of(m_markup, m_document.defaultFont(), width, kMarkupVariant, [&] {
        // A width the unwrapped text fits in lays it out as unwrapped: no layout needed.
        const Unwrapped &whole = unwrapped();
        return width >= int(std::ceil(whole.width)) ? int(std::ceil(whole.height)) : int(std::ceil(documentSizeAt(width).height()));
    });
    std::rotate(m_heights.rbegin(), m_heights.rbegin() + 1, m_heights.rend());
    m_heights.front() = std::pair(width, height);
    return height;
}

QSize MarkupLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    if (!m_wrap)
        return QSize(int(std::ceil(unwrapped().width)) + margins.left() + margins.right(),
                     int(std::ceil(unwrapped().height)) + margins.top() + margins.bottom());
    // As wide as the text on one line, up to 80 letters; then as tall as it wraps there.
    const int widest = QFontMetrics(m_document.defaultFont()).horizontalAdvance(QLatin1Char('x')) * 80;
    const int width = std::min(int(std::ceil(unwrapped().width)), widest);
    return QSize(width + margins.left() + margins.right(), textHeightAt(width) + margins.top() + margins.bottom());
}

QSize MarkupLabel::minimumSizeHint() const
{
    if (!m_wrap)
        return sizeHint();
    // As narrow as its widest word, which is as wide as the text is when it has no room at all; as
    // tall as one line.
    if (!m_widestWord)
        m_widestWord = int(std::ceil(documentSizeAt(0).width()));
    const QMargins margins = contentsMargins();
    return QSize(*m_widestWord + margins.left() + margins.right(), int(std::ceil(unwrapped().height)) + margins.top() + margins.bottom());
}

int MarkupLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return textHeightAt(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

void MarkupLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    // Unwrapped lines start at the left whatever the width: the layout made for the size serves.
    const QSizeF size = documentSizeAt(m_wrap ? area.width() : -1);
    // Centred in a box taller than the text, as a label centres it.
    const qreal down = std::max((area.height() - size.height()) / 2, qreal(0));
    const QRect box = QRectF(area.x(), area.y() + down, area.width(), area.height()).toAlignedRect();
    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    QPainter painter(this);
    painter.translate(box.topLeft());
    painter.setClipRect(box.translated(-box.topLeft()));
    m_document.documentLayout()->draw(&painter, context);
}

void MarkupLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        if (m_document.defaultFont() != font()) {
            m_document.setDefaultFont(font());
            forgetLayouts();
            updateGeometry();
            update();
        }
        break;
    case QEvent::ContentsRectChange:
        updateGeometry();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

} // namespace velmora
