/*
 * Builds two small popups, one for the changes in an app update and one for a list of posts. Each
 * entry function fills a parentless list widget row by row, makes a header, and passes both to
 * popoverFrame, which takes ownership, stacks them around a divider, limits the height and shows
 * the result. The popup deletes itself on closing, so nothing has to be cleaned up by the caller.
 */
#include "pages/rankings/RankPopovers.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankDays.h"

#include <QFrame>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora::rankings {

namespace {

class RankPopupFrame final : public QFrame
{
public:
    RankPopupFrame(int width, QWidget *parent) : QFrame(parent, Qt::Popup)
    {
        // Closing the popup destroys it and its children, so a pointer returned by the show
        // functions must not be used after that.
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::card.color());
        painter.setPen(RDColor::border.color());
        // The half-pixel inset centres the one-pixel pen on the outermost pixels; on the plain
        // rectangle the right and bottom edges would fall outside the widget.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

TextLabel *popoverText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

// A changed field's text, which the reader may select and copy; long texts show their first lines.
SelectableText *fieldText(const QString &text, const QFont &font, DynamicColor colour, int maxLines, QWidget *parent)
{
    auto *label = new SelectableText(text, font, colour, parent);
    label->setObjectName(QStringLiteral("fieldText"));
    label->setMaxLines(maxLines);
    return label;
}

// Takes over the header and the list, which arrive without a parent. The position is in screen
// coordinates, because a popup is a window of its own even when it has a parent.
QWidget *popoverFrame(int width, int maxListHeight, QWidget *header, QWidget *list, const QPoint &globalPos, QWidget *parent)
{
    auto *frame = new RankPopupFrame(width, parent);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header->setParent(frame);
    column->addWidget(header);
    auto *divider = new QFrame(frame);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *scroll = new QScrollArea(frame);
    // The scroll area can take keyboard focus and has no text of its own, so assistive tools need
    // a name for it.
    scroll->setAccessibleName(header->accessibleName().isEmpty() ? QStringLiteral("Details") : header->accessibleName());
    scroll->setFrameShape(QFrame::NoFrame);
    FocusRingOverlay::whileFocused(scroll, 6);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // The width is set before the list is sized, since wrapped text grows taller as it gets
    // narrower.
    list->setFixedWidth(width - 2);
    list->adjustSize();
    // Short lists get just the height they need and longer ones scroll: with a limit of 320, a 120
    // pixel list gets 120 and a 900 pixel list gets 320.
    scroll->setFixedHeight(std::min(maxListHeight, list->sizeHint().height()));
    column->addWidget(scroll);
    frame->move(globalPos);
    frame->show();
    return frame;
}

// Returned without a parent, so the caller has to hand it to popoverFrame or delete it.
QWidget *popoverHeader(const QString &kicker, DynamicColor kickerColour, const QString &title)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(2);
    column->addWidget(new TextLabel(kicker, uiFont(10, QFont::DemiBold, 0.6), kickerColour, header));
    column->addWidget(popoverText(title, uiFont(13, QFont::DemiBold), RDColor::ink, header));
    return header;
}

} // namespace

QWidget *showEventPopover(const RankingsData::Event &event, const QPoint &globalPos, QWidget *parent)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // An update without a diff is treated as one with both sides missing, so its fields are still
    // listed, each as "Changed".
    const RankingsData::Diff diff = event.diff.value_or(RankingsData::Diff());
    for (const QString &key : event.changeTypes) {
        column->addWidget(new TextLabel(eventFieldLabel(key), uiFont(11, QFont::DemiBold), RDColor::secondary, list));
        // Gives none when that side of the diff is absent, lacks the key, or holds no text for it,
        // so the branches below need to test just one optional.
        const auto textOf = [&](const std::optional<QMap<QString, RankingsData::Loose>> &map) -> std::optional<QString> {
            return map && map->contains(key) ? map->value(key).text : std::nullopt;
        };
        const std::optional<QString> before = textOf(diff.before);
        const std::optional<QString> after = textOf(diff.after);
        const bool longText = key == QLatin1String("release_notes") || key == QLatin1String("description");
        if (longText && after) {
            // Release notes and descriptions run long: their first six lines, and never the old text.
            column->addWidget(fieldText(*after, uiFont(12.5), RDColor::ink, 6, list));
            continue;
        }
        // A long field gets here only without a new text, and its old text is deliberately not
        // used. Other fields get here when neither side has a text.
        if (longText || (!before && !after)) {
            column->addWidget(popoverText(QStringLiteral("Changed"), uiFont(12.5), RDColor::ink, list));
            continue;
        }
        // With both texts the old one is struck through above the new one. A removed value shows
        // just the struck line, and an added value just the new one.
        if (before) {
            QFont struck = uiFont(12.5);
            struck.setStrikeOut(true);
            column->addWidget(fieldText(*before, struck, RDColor::secondary, 0, list));
        }
        if (after)
            column->addWidget(fieldText(*after, uiFont(12.5), RDColor::ink, 0, list));
    }
    // Takes up spare height below the last row, so that short lists stay packed at the top.
    column->addStretch(1);
    return popoverFrame(320, 320, popoverHeader(QStringLiteral("APP STORE UPDATE"), releaseMarkerColor, dayLabelWithYear(event.eventDate)),
                        list, globalPos, parent);
}

QWidget *showPostsPopover(const QString &label, const QList<RankingsData::Post> &posts, const QPoint &globalPos, QWidget *parent)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    for (const RankingsData::Post &post : posts) {
        QString source = postPlatformName(post.platform);
        // An unknown view count leaves the source name alone, while a count of 0 is still written.
        // The default locale groups the digits, so 12500 reads "12,500" in US English.
        if (post.views)
            source += QStringLiteral(" \u00B7 ") + QLocale().toString(*post.views) + QStringLiteral(" views");
        column->addWidget(new TextLabel(source, uiFont(11, QFont::DemiBold), RDColor::secondary, list));
        column->addWidget(popoverText(post.title, uiFont(12.5), RDColor::ink, list));
    }
    column->addStretch(1);
    // One post reads "POST" without a number; any other count is written out, as in "3 POSTS".
    const QString kicker = posts.size() == 1 ? QStringLiteral("POST") : QString::number(posts.size()) + QStringLiteral(" POSTS");
    return popoverFrame(290, 300, popoverHeader(kicker, postMarkerColor, label), list, globalPos, parent);
}

} // namespace velmora::rankings
