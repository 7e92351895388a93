#include "LayoutCensus.h"

#include "design/LineText.h"
#include "design/MarkupLabel.h"
#include "design/RunsLabel.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "support/WidgetCensus.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

#include <optional>

namespace velmora::test {

namespace {

bool isTextWidget(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const TextLabel *>(widget))
        return !label->text().isEmpty();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty();
    if (const auto *label = qobject_cast<const MarkupLabel *>(widget))
        return !label->text().isEmpty();
    if (const auto *label = qobject_cast<const RunsLabel *>(widget))
        return !label->text().isEmpty();
    if (const auto *text = qobject_cast<const SelectableText *>(widget))
        return !text->text().isEmpty();
    return false;
}

QString textOf(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const TextLabel *>(widget))
        text = label->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *label = qobject_cast<const MarkupLabel *>(widget))
        text = label->text();
    else if (const auto *label = qobject_cast<const RunsLabel *>(widget))
        text = label->text();
    else if (const auto *selectable = qobject_cast<const SelectableText *>(widget))
        text = selectable->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

// The part of the widget (in its own coordinates) that the widgets around it let through, up to the
// scroll area it sits in: none when it is wholly out of sight (scrolled away, or folded shut).
std::optional<QRect> shownPart(const QWidget *widget)
{
    QRect part = widget->rect();
    QPoint offset(0, 0); // the widget's origin in the coordinates of `at`
    const QWidget *at = widget;
    while (at->parentWidget() && !at->isWindow()) {
        offset += at->pos();
        at = at->parentWidget();
        const QRect inParent = part.translated(offset);
        const QRect kept = inParent & at->rect();
        if (kept.isEmpty())
            return std::nullopt;
        const bool isViewport = qobject_cast<const QAbstractScrollArea *>(at->parentWidget())
                                && static_cast<const QAbstractScrollArea *>(at->parentWidget())->viewport() == at;
        // What the scroll area hides is out of sight, not cut: the user scrolls to it.
        if (isViewport)
            return part;
        part = kept.translated(-offset);
    }
    return part;
}

// Whether what a one-line text label draws at its width lies within `shown`. The label's alignment is
// its own, so the text counts as whole when any placement of it (left, centred, right) is shown.
bool drawnTextShown(const TextLabel *label, const QRect &shown)
{
    const int width = label->width();
    const int advance = std::min(width, QFontMetrics(label->fittedFont(width)).horizontalAdvance(label->shownText(width)));
    if (shown.height() < label->height())
        return false;
    for (const int left : { 0, (width - advance) / 2, width - advance }) {
        if (shown.left() <= left && shown.right() >= left + advance - 1)
            return true;
    }
    return false;
}

void checkText(const QWidget *root, const QWidget *widget, QStringList &faults)
{
    const QString name = widgetPath(root, widget) + QStringLiteral(" \"") + textOf(widget) + QLatin1Char('"');
    const auto *textLabel = qobject_cast<const TextLabel *>(widget);
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (widget->hasHeightForWidth()) {
        const int needed = widget->heightForWidth(widget->width());
        if (widget->height() < needed) {
            QString fault = QStringLiteral("clipped: %1 is %2 high at width %3 and needs %4")
                                .arg(name).arg(widget->height()).arg(widget->width()).arg(needed);
            // The outermost widget around it that was given less than its own height for its width is
            // where the height went missing.
            const QWidget *squeezing = nullptr;
            for (const QWidget *at = widget->parentWidget(); at && at != root && !qobject_cast<const QAbstractScrollArea *>(at->parentWidget());
                 at = at->parentWidget()) {
                if (at->hasHeightForWidth() && at->height() < at->heightForWidth(at->width()))
                    squeezing = at;
            }
            if (squeezing)
                fault += QStringLiteral(", in %1 given %2 of %3").arg(widgetPath(root, squeezing)).arg(squeezing->height())
                             .arg(squeezing->heightForWidth(squeezing->width()));
            faults.append(fault);
            return;
        }
    } else if (label && !label->wordWrap() && label->pixmap().isNull()) {
        // A plain label never elides: wider text than the label is cut at its edge.
        const int needed = label->sizeHint().width();
        if (label->width() < needed) {
            faults.append(QStringLiteral("cut without an ellipsis: %1 is %2 wide and needs %3").arg(name).arg(label->width()).arg(needed));
            return;
        }
    }
    const std::optional<QRect> shown = shownPart(widget);
    if (!shown || *shown == widget->rect())
        return;
    // A one-line label that elided its text left blank room beside it; only what it draws counts.
    if (textLabel && !textLabel->hasHeightForWidth() && drawnTextShown(textLabel, *shown))
        return;
    faults.append(QStringLiteral("cut without an ellipsis: %1 shows %2x%3 of %4x%5")
                      .arg(name).arg(shown->width()).arg(shown->height()).arg(widget->width()).arg(widget->height()));
}

// The narrowest a layout may make the widget.
int minimumWidthOf(const QWidget *widget)
{
    if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return widget->minimumWidth();
    return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
}

// A strip made to scroll sideways has no vertical scrolling of its own.
bool scrollsSideways(const QAbstractScrollArea *area)
{
    return area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

void checkScrollArea(const QWidget *root, const QAbstractScrollArea *area, QStringList &faults)
{
    if (scrollsSideways(area))
        return;
    int contentWidth = area->viewport()->width() + area->horizontalScrollBar()->maximum();
    if (const auto *scroll = qobject_cast<const QScrollArea *>(area); scroll && scroll->widget())
        contentWidth = std::max(contentWidth, scroll->widget()->width());
    const int room = area->viewport()->width();
    if (contentWidth <= room)
        return;
    QString fault = QStringLiteral("wider than its viewport: %1 holds %2 in %3").arg(widgetPath(root, area)).arg(contentWidth).arg(room);
    if (const auto *scroll = qobject_cast<const QScrollArea *>(area); scroll && scroll->widget()) {
        // Whatever asks for more than the room, named at the deepest level that does.
        const QWidget *widest = nullptr;
        for (const QWidget *widget : scroll->widget()->findChildren<QWidget *>()) {
            if (widget->isVisible() && minimumWidthOf(widget) > room)
                widest = widget;
        }
        if (widest)
            fault += QStringLiteral(", the widest %1 at least %2").arg(widgetPath(root, widest)).arg(minimumWidthOf(widest));
    }
    faults.append(fault);
}

} // namespace

QStringList layoutFaults(QWidget *root)
{
    QStringList faults;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
            checkScrollArea(root, area, faults);
        else if (isTextWidget(widget))
            checkText(root, widget, faults);
    }
    return faults;
}

QStringList shortenedLineFaults(QWidget *root, Shortened rule)
{
    QStringList faults;
    QSet<QString> seen;
    setShortenedLineObserver([&](const ShortenedLine &line) {
        if (!line.owner || (line.owner != root && !root->isAncestorOf(line.owner)) || !line.owner->isVisible())
            return;
        if (rule == Shortened::withEllipsis && line.shown.endsWith(QChar(0x2026)))
            return;
        const QString name = widgetPath(root, line.owner);
        if (seen.contains(name + line.text))
            return;
        seen.insert(name + line.text);
        const QString cut = rule == Shortened::never ? QStringLiteral("shortened") : QStringLiteral("cut without an ellipsis");
        faults.append(QStringLiteral("%1: %2 draws \"%3\" as \"%4\" in %5 of %6 px")
                          .arg(cut, name, line.text.left(60), line.shown.left(60)).arg(line.rect.width()).arg(line.owner->width()));
    });
    // Painted off screen, every widget draws what it would show; what a scroll area holds beyond its
    // viewport is painted from the holder down, as the user scrolls to it.
    (void)root->grab();
    for (const QScrollArea *area : root->findChildren<QScrollArea *>()) {
        if (area->isVisible() && area->widget() && area->widget()->isVisible())
            (void)area->widget()->grab();
    }
    setShortenedLineObserver({});
    return faults;
}

} // namespace velmora::test
