/*
 * Paints the header of a release column and opens a popup with the release's details when it is
 * clicked. Free functions turn a ReleaseColumn into its texts; the header's painting, width and
 * accessible name draw on the same ones, so they agree. ColumnHeader keeps a copy of its input and
 * repaints when that changes. showDetails() builds a ReleaseInfo from the current column, and a
 * second call while it is open closes it.
 */
#include "pages/top10/ColumnHeader.h"

#include "design/CapsuleTag.h"
#include "design/DayText.h"
#include "design/FocusRing.h"
#include "design/FlowLayout.h"
#include "design/PlainText.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainButton.h"
#include "design/SelectableText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "store/TextFormats.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

constexpr DynamicColor kAddedFill = dynamicColor(0xEAF6EF, 0x16332A);
constexpr DynamicColor kRemovedFill = dynamicColor(0xFCEDED, 0x3A1C24);
constexpr DynamicColor kBadgeOrange = dynamicColor(0xC98A00, 0xFFB340);

// Picks the "~" and "Prepared" forms of the date. A date of any other kind is worded as live.
bool top10IsPrepared(const ReleaseColumn &column)
{
    return column.dateKind == QLatin1String("prepared");
}

// A capsule with a word, for the added and removed words and the "changed" tag.
class Top10WordChip final : public QWidget
{
public:
    Top10WordChip(const QString &text, DynamicColor fill, DynamicColor ink, qreal size, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
        , m_fill(fill)
        , m_ink(ink)
        , m_font(uiFont(size, QFont::Medium))
    {
        // A fixed policy holds the chip to the capsule's own size, so a layout with room to spare
        // does not stretch it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return capsuleSize(m_text, style()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), m_text, style());
    }

private:
    // Built on each call, for sizeHint() and for painting alike, so the measured and the painted
    // capsule share font and padding. The colours are resolved at that moment and not stored.
    CapsuleStyle style() const { return CapsuleStyle { m_fill.color(), std::nullopt, m_font, m_ink.color(), 6, 1 }; }

private:
    QString m_text;
    DynamicColor m_fill;
    DynamicColor m_ink;
    QFont m_font;
};

// One field of the popup: its label, with a "changed" tag if the release changed it, then the
// value, then the words added and removed. The key is matched against the field names in
// column.changes, while the label is only shown.
QWidget *releaseFieldRow(const ReleaseColumn &column, const QString &label, const QString &key, const std::optional<QString> &value, bool mono,
                         QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    const ReleaseColumn::FieldChange *change = releaseChange(column, key);
    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(5);
    auto *title = new TextLabel(label.toUpper(), uiFont(10, QFont::DemiBold), RDColor::secondary, block);
    title->setKeepsIdealWidth(true);
    labelRow->addWidget(title);
    if (change)
        labelRow->addWidget(new Top10WordChip(QStringLiteral("changed"), RDColor::accentSoft, RDColor::accent, 9, block));
    labelRow->addStretch(1);
    stack->addLayout(labelRow);
    // A missing value and an empty one read the same, as "Not recorded".
    if (value && !value->isEmpty()) {
        stack->addWidget(new SelectableText(value.value(), mono ? uiFont(11, QFont::Normal, 0.0, true) : uiFont(13), RDColor::ink, block));
    } else {
        QFont italic = uiFont(11);
        italic.setItalic(true);
        stack->addWidget(new TextLabel(QStringLiteral("Not recorded"), italic, RDColor::muted, block));
    }
    // The tag above needs only a change entry, but this line of chips needs words. A change that
    // lists neither added nor removed words shows the tag alone, without an empty widget taking up
    // spacing.
    if (change && (!change->added.isEmpty() || !change->removed.isEmpty())) {
        auto *words = new QWidget(block);
        auto *flow = new FlowLayout(4, words);
        flow->setContentsMargins(0, 0, 0, 0); // the chips line up with the value above them
        for (const QString &word : change->added)
            flow->addWidget(new Top10WordChip(QStringLiteral("+ ") + word, kAddedFill, RDColor::good, 10, words));
        for (const QString &word : change->removed)
            flow->addWidget(new Top10WordChip(QStringLiteral("\u2212 ") + word, kRemovedFill, RDColor::bad, 10, words));
        stack->addWidget(words);
    }
    return block;
}

} // namespace

QString columnVersionText(const ReleaseColumn &column)
{
    // The QString around the sum gives both branches one type, even where Qt is built to return a
    // string builder from the plus sign.
    return column.version ? QString(QStringLiteral("v") + *column.version) : QStringLiteral("change");
}

QString columnDateText(const ReleaseColumn &column)
{
    return (top10IsPrepared(column) ? QStringLiteral("~") : QString()) + dayText(column.date);
}

// sinceTracking is tested first, so it decides the wording when both flags are set: both give
// "tracking so far", sinceTracking alone "tracking start", provisional alone "so far", and neither
// gives no badge.
std::optional<QString> columnBadge(const ReleaseColumn &column)
{
    if (column.sinceTracking)
        return column.provisional ? QStringLiteral("tracking so far") : QStringLiteral("tracking start");
    if (column.provisional)
        return QStringLiteral("so far");
    return std::nullopt;
}

QString releaseHeadText(const ReleaseColumn &column)
{
    return column.version ? QString(QStringLiteral("v") + *column.version) : QStringLiteral("Change");
}

QString releaseLiveText(const ReleaseColumn &column)
{
    return (top10IsPrepared(column) ? QStringLiteral("Prepared ") : QStringLiteral("Live ")) + dayText(column.date, DayYear::shown);
}

// Says which days the ranks cover. A settled column of 7 days ends in "(7 days)", a provisional
// one of a single day in "(1 day, so far)". The number comes from column.days and is not worked
// out from the window's two dates.
QString releaseMeasureNote(const ReleaseColumn &column)
{
    QString note;
    if (column.sinceTracking)
        note = QStringLiteral("Live before tracking started, so these ranks come from tracking's first days. ");
    note += QStringLiteral("Ranks in this column: ") + dayText(column.window.start, DayYear::shown) + QStringLiteral(" to ") + dayText(column.window.end, DayYear::shown)
            + QStringLiteral(" (") + plainIntegerText(column.days) + (column.days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"))
            + (column.provisional ? QStringLiteral(", so far") : QString()) + QLatin1Char(')');
    return note;
}

// Returns the first entry for the field, or null if the release did not change it. The pointer
// leads into column.changes, so it is good only while that column lives and its list is left
// alone.
const ReleaseColumn::FieldChange *releaseChange(const ReleaseColumn &column, const QString &field)
{
    for (const ReleaseColumn::FieldChange &change : column.changes) {
        if (change.field == field)
            return &change;
    }
    return nullptr;
}

ColumnHeader::ColumnHeader(const Input &input, QWidget *parent)
    : QAbstractButton(parent)
    , m_input(input)
{
    setToolTip(QStringLiteral("Show the title, subtitle and keywords for this release"));
    // Read as the release it heads, as painted.
    setAccessibleName(boundedText(columnVersionText(m_input.column) + u' ' + columnDateText(m_input.column)));
    connect(this, &QAbstractButton::clicked, this, &ColumnHeader::showDetails);
    // The grid it heads takes its keys: its own ring is made only if it ever takes the focus itself.
    FocusRingOverlay::onceFocused(this, 6);
}

void ColumnHeader::keyPressEvent(QKeyEvent *event)
{
    // Return is tried first; keys it does not take go to the base class, which handles Space for
    // buttons.
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void ColumnHeader::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    // The accessible name is a stored string, so it has to be rebuilt whenever the column changes,
    // unlike the painted texts, which are read from m_input each time.
    setAccessibleName(boundedText(columnVersionText(m_input.column) + u' ' + columnDateText(m_input.column)));
    // A new version or badge can change idealWidth(), so the layout must ask for the size hint
    // again; update() alone would only repaint at the old size.
    updateGeometry();
    update();
}

// The wider of the version and the badge, plus 16 pixels. The badge counts 10 more for its
// capsule, the same 10 that paintEvent() adds: a version of 30 and a badge text of 52 give max(30,
// 62) + 16 = 78.
qreal ColumnHeader::idealWidth(const ReleaseColumn &column)
{
    const qreal version = QFontMetricsF(uiFont(11, QFont::DemiBold)).horizontalAdvance(columnVersionText(column));
    const qreal badge = columnBadge(column) ? QFontMetricsF(uiFont(9, QFont::DemiBold)).horizontalAdvance(*columnBadge(column)) + 10 : 0;
    return std::max(version, badge) + 16;
}

QSize ColumnHeader::sizeHint() const
{
    // Rounded up, because cutting a width of 78.2 to 78 would leave the text short of room.
    return { int(std::ceil(idealWidth(m_input.column))), 56 };
}

void ColumnHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont versionFont = uiFont(11, QFont::DemiBold);
    const QFont dateFont = uiFont(10);
    const QFont badgeFont = uiFont(9, QFont::DemiBold);
    const std::optional<QString> badge = columnBadge(m_input.column);
    const qreal versionHeight = QFontMetricsF(versionFont).height();
    const qreal dateHeight = QFontMetricsF(dateFont).height();
    const qreal badgeHeight = badge ? QFontMetricsF(badgeFont).height() + 2 : 0;
    // The lines are centred as one group, with 2 pixels between them. With a version line of 14, a
    // date line of 12 and no badge, the total is 28, and in a height of 56 the first line starts
    // at 14. A badge adds its height and one more gap, which moves the group up.
    const qreal total = versionHeight + 2 + dateHeight + (badge ? 2 + badgeHeight : 0);
    qreal y = (height() - total) / 2;

    const QColor versionColour = (m_input.latest ? RDColor::accent : RDColor::ink).color();
    painter.setFont(versionFont);
    painter.setPen(versionColour);
    const QString version = columnVersionText(m_input.column);
    const QRectF versionRect(0, y, width(), versionHeight);
    painter.drawText(versionRect, Qt::AlignCenter, version);
    const qreal versionWidth = QFontMetricsF(versionFont).horizontalAdvance(version);
    QPen dotted(versionColour, 1, Qt::DotLine);
    painter.setPen(dotted);
    const qreal underline = versionRect.bottom() - 1;
    // The dotted line spans the text and not the whole header: a text 30 wide in a header of 100
    // is underlined from 35 to 65.
    painter.drawLine(QPointF((width() - versionWidth) / 2, underline), QPointF((width() + versionWidth) / 2, underline));
    y += versionHeight + 2;

    painter.setFont(dateFont);
    painter.setPen(RDColor::muted.color());
    painter.drawText(QRectF(0, y, width(), dateHeight), Qt::AlignCenter, columnDateText(m_input.column));
    y += dateHeight + 2;

    if (badge) {
        // sinceTracking takes the grey tint even when the column is also provisional, so orange is
        // left to the plain "so far" badge.
        const QColor tint = (m_input.column.sinceTracking ? RDColor::secondary : kBadgeOrange).color();
        const qreal w = QFontMetricsF(badgeFont).horizontalAdvance(*badge) + 10;
        const QRectF pill((width() - w) / 2, y, w, badgeHeight);
        // The fill is a copy because the tint itself must stay opaque for the badge text.
        QColor fill = tint;
        fill.setAlphaF(0.15);
        paintCapsule(painter, pill, fill);
        painter.setFont(badgeFont);
        painter.setPen(tint);
        painter.drawText(pill, Qt::AlignCenter, *badge);
    }
}

void ColumnHeader::showDetails()
{
    // A second call closes the open popup. Since closing deletes it, the QPointer falls back to
    // null by itself and a later click builds a fresh one.
    if (m_details) {
        m_details->close();
        return;
    }
    auto *info = new ReleaseInfo(m_input.column, this);
    m_details = info;
    info->setAttribute(Qt::WA_DeleteOnClose);
    // Sized before it is placed, as the position depends on its width. Under a header 80 wide, the
    // popup of 340 starts (80 - 340) / 2 = -130, that is 130 pixels left of the header, which
    // centres it. The point is mapped to the screen because a popup is a window of its own.
    info->adjustSize();
    const QPoint below = mapToGlobal(QPoint((width() - info->width()) / 2, height()));
    info->move(below);
    info->show();
}

// Reads the column only while building and keeps no reference to it. Qt::Popup makes the frame a
// window that closes on a press outside it, though the header still owns it as its parent.
ReleaseInfo::ReleaseInfo(const ReleaseColumn &column, QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("releaseInfo"));
    setFixedWidth(340);
    setAutoFillBackground(true);
    setWidgetColour(this, QPalette::Window, RDColor::card);
    setFrameShape(QFrame::StyledPanel);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(10);
    auto *head = new QHBoxLayout;
    auto *version = new TextLabel(releaseHeadText(column), uiFont(13, QFont::DemiBold), RDColor::ink, this);
    version->setKeepsIdealWidth(true);
    head->addWidget(version);
    head->addStretch(1);
    auto *live = new TextLabel(releaseLiveText(column), uiFont(11), RDColor::secondary, this);
    live->setKeepsIdealWidth(true);
    head->addWidget(live);
    stack->addLayout(head);
    stack->addWidget(releaseFieldRow(column, QStringLiteral("Title"), QStringLiteral("title"), column.title, false, this));
    stack->addWidget(releaseFieldRow(column, QStringLiteral("Subtitle"), QStringLiteral("subtitle"), column.subtitle, false, this));
    // Works on a copy so the column keeps its text as recorded. The space after each comma gives
    // the wrapped text places to break: "photo,editor" becomes "photo, editor".
    std::optional<QString> keywordsField = column.keywordsField;
    if (keywordsField)
        keywordsField->replace(QLatin1Char(','), QStringLiteral(", "));
    stack->addWidget(releaseFieldRow(column, QStringLiteral("Keywords field"), QStringLiteral("keywords"), keywordsField, true, this));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    stack->addWidget(line);
    auto *note = new QLabel(this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(uiFont(10));
    note->setText(releaseMeasureNote(column));
    stack->addWidget(note);
}

} // namespace velmora::top10
