/*
 * Shows the screenshots of a test's columns at one position and rebuilds that row whenever the
 * position changes. The constructor works out the columns and the position count once and lays out
 * a fixed header; the row below it is made by showPosition(). Clicks and arrow keys, whether they
 * reach a header button or the dialog, end in step(), which clamps the move through
 * steppedPosition() and calls showPosition() if the position changed. Positions count from 0
 * inside and from 1 in the title.
 */
#include "pages/abtests/ABZoomView.h"

#include "design/FocusRing.h"
#include "design/LinkPointer.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ShotImage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::abtests {

namespace {

constexpr double kShotWidth = 320;

// A round symbol button on the track colour, named by its tooltip. Tab reaches it; the arrows keep
// stepping through the screenshots while it has the focus.
class RoundButton final : public QToolButton
{
public:
    RoundButton(const QString &symbol, DynamicColor colour, const QString &tip)
        : m_symbol(symbol)
        , m_colour(colour)
    {
        setFixedSize(30, 30);
        setToolTip(tip);
        setAccessibleName(tip);
        linkPointer(this);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // window() is the dialog the button sits in. The arrows are handled here and not passed
        // on, because QAbstractButton would use them to move the focus to another widget.
        auto *viewer = qobject_cast<ABZoomView *>(window());
        if (viewer && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            viewer->step(event->key() == Qt::Key_Left ? -1 : 1);
            return;
        }
        QToolButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::track.color());
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, m_symbol, QRectF(rect()), 13, m_colour.color());
        if (showsFocusRing(this)) {
            painter.setOpacity(1.0);
            paintFocusRing(painter, QRectF(rect()), height() / 2.0);
        }
    }

private:
    QString m_symbol;
    DynamicColor m_colour;
};

QWidget *notePair(const QString &label, const QString &value)
{
    auto *pair = new QWidget;
    auto *layout = bareColumn(pair, 2);
    layout->addWidget(makeText(label, 12, QFont::DemiBold, RDColor::muted));
    layout->addWidget(makeWrappedText(value, 14, QFont::Normal, RDColor::ink));
    return pair;
}

} // namespace

// The original comes first, with or without screenshots, so the list is never empty. A treatment
// counts as soon as its name is a key in the shots, even with an empty list. With treatments A and
// B and shots for B alone, the result is the original and B.
QStringList zoomColumns(const ABTest &test)
{
    QStringList columns { kOriginal };
    for (const QString &name : test.treatments) {
        if (test.shots && test.shots->contains(name))
            columns.append(name);
    }
    return columns;
}

// The longest column decides: 5 and 3 screenshots give 5 positions, and showPosition() fills the
// shorter column's last two with a placeholder. Without shots the count is 0.
int zoomPositionCount(const ABTest &test)
{
    qsizetype count = 0;
    for (const QString &column : zoomColumns(test))
        count = std::max(count, test.shots ? test.shots->value(column).size() : 0);
    return int(count);
}

// Clamps below first, then above. With 5 positions, 4 + 1 becomes 5 and then 4, and 0 - 1 becomes
// 0; with none, the upper bound is held at 0 rather than -1.
int steppedPosition(int position, int delta, int positionCount)
{
    return std::min(std::max(positionCount - 1, 0), std::max(position + delta, 0));
}

// `position` counts from 0 and is taken as given; it must not be negative, as showPosition()
// indexes the lists with it. The columns and the count are read from m_test, not from the
// moved-from argument, so m_test has to stay declared before them.
ABZoomView::ABZoomView(ABTest test, int position, std::optional<ABInsight> insight, IconImageCache *cache, QWidget *parent)
    : QDialog(parent)
    , m_test(std::move(test))
    , m_insight(std::move(insight))
    , m_cache(cache)
    , m_columns(zoomColumns(m_test))
    , m_count(zoomPositionCount(m_test))
    , m_position(position)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_test.name);
    // Lets the dialog itself hold the focus and so receive the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A focused scroll area would take the arrow keys for scrolling, and they would no longer
    // step.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The dialog paints the card colour behind everything.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto *header = new QWidget;
    auto *headerRow = bareRow(header, 10);
    m_title = makeText(QString(), 17, QFont::DemiBold, RDColor::ink);
    m_title->setKeepsIdealWidth(true);
    headerRow->addWidget(m_title);
    m_badge = new Capsule(Capsule::Kind::searchBadge, QStringLiteral("In search"));
    headerRow->addWidget(m_badge);
    headerRow->addStretch(1);
    m_previous = new RoundButton(QStringLiteral("chevron.left"), RDColor::ink, QStringLiteral("Previous screenshot"));
    m_next = new RoundButton(QStringLiteral("chevron.right"), RDColor::ink, QStringLiteral("Next screenshot"));
    auto *close = new RoundButton(QStringLiteral("xmark"), RDColor::secondary, QStringLiteral("Close"));
    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(m_previous);
    headerRow->addWidget(m_next);
    headerRow->addWidget(close);
    column->addWidget(header);

    m_content = new QWidget;
    m_contentRow = new QHBoxLayout(m_content);
    m_contentRow->setContentsMargins(0, 0, 0, 0);
    m_contentRow->setSpacing(24);
    column->addWidget(m_content);
    column->addStretch(1);
    // Comes last, as it fills the title, the buttons and the content row made above.
    showPosition();
}

void ABZoomView::step(int delta)
{
    const int next = steppedPosition(m_position, delta, m_count);
    if (next == m_position)
        return;
    m_position = next;
    showPosition();
}

void ABZoomView::showPosition()
{
    m_title->setText(QStringLiteral("Screenshot %1 of %2").arg(m_position + 1).arg(m_count));
    m_badge->setVisible(m_position < 3);
    m_previous->setEnabled(m_position > 0);
    m_next->setEnabled(m_position < m_count - 1);

    // A layout item doesn't own its widget, so both are deleted; for the closing stretch widget()
    // is null, which delete accepts. The buttons that lead here sit in the header, so none is
    // destroyed while its click is still being handled.
    while (QLayoutItem *item = m_contentRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &name : std::as_const(m_columns)) {
        auto *columnWidget = new QWidget;
        columnWidget->setObjectName(QStringLiteral("zoom-column"));
        auto *layout = bareColumn(columnWidget, 8);
        auto *caption = new QWidget;
        auto *captionRow = bareRow(caption, 6);
        captionRow->addWidget(new Dot(name == kOriginal ? kOriginalColour : kTreatmentColour, 8));
        captionRow->addWidget(makeText(name, 13, QFont::DemiBold, RDColor::secondary), 1);
        layout->addWidget(caption);
        const QStringList urls = m_test.shots ? m_test.shots->value(name) : QStringList();
        if (m_position < urls.size()) {
            layout->addWidget(new ShotImage(urls[m_position], kShotWidth, 3, m_cache));
        } else {
            TextLabel *none = makeText(QStringLiteral("No screenshot here"), 12.5, QFont::Normal, RDColor::muted);
            none->setAlignment(Qt::AlignCenter);
            // About the height of a ShotImage this wide (320 * 869 / 400 = 695.2), so the columns
            // stay level.
            none->setFixedSize(int(kShotWidth), 695);
            layout->addWidget(none);
        }
        layout->addStretch(1);
        m_contentRow->addWidget(columnWidget, 0, Qt::AlignTop);
    }
    const ABInsight::ShotNote *note = m_insight ? m_insight->noteAt(m_position) : nullptr;
    if (note) {
        auto *panel = new QWidget;
        panel->setObjectName(QStringLiteral("zoom-note"));
        panel->setFixedWidth(260);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 26, 0, 0);
        layout->setSpacing(10);
        if (note->same) {
            layout->addWidget(makeText(QStringLiteral("Same in both"), 14, QFont::Normal, RDColor::muted));
        } else {
            layout->addWidget(notePair(kOriginal, note->original));
            // The note's treatment text goes under the name of the first treatment shown, even
            // when there are more; the plain word stands in when the original is the only column.
            layout->addWidget(notePair(m_columns.size() >= 2 ? m_columns[1] : QStringLiteral("Treatment"), note->treatment));
            if (!note->likelyEffect.isEmpty())
                layout->addWidget(makeWrappedText(note->likelyEffect, 14, QFont::Medium, RDColor::accent));
        }
        layout->addStretch(1);
        m_contentRow->addWidget(panel, 0, Qt::AlignTop);
    }
    m_contentRow->addStretch(1);
}

void ABZoomView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        step(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    // Other keys go to QDialog, which closes on Escape.
    QDialog::keyPressEvent(event);
}

void ABZoomView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::card.color());
}

} // namespace velmora::abtests
