/*
 * Makes the visible parts of the add-app sheet: the search field, the result rows, the chips and
 * the link preview. Most shapes are painted by hand, with colours asked for at each paint, so a
 * repaint is enough to pick up new ones. Rows and chips live on and are fed through setters that
 * return early when nothing changed, while a link preview is built once from its app and replaced
 * as a whole. Nothing here knows the model: a row emits the app's id, and the clear button only
 * empties the line edit.
 */
#include "pages/competitors/AddAppViews.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/AddAppRules.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/IconImageCache.h"
#include "store/FutureHelpers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

constexpr int kScreenshotsShown = 4;
constexpr qreal kScreenshotWidth = 92;
// A ratio of 13 to 6 gives 92 * 13 / 6 = 199.3, so a cell is 92 by 199 pixels after rounding.
constexpr qreal kScreenshotHeight = 92.0 * 13.0 / 6.0;

// A symbol drawn in a fixed square.
class SymbolView final : public QWidget
{
public:
    SymbolView(QString name, qreal size, DynamicColor colour, QWidget *parent)
        : QWidget(parent), m_name(std::move(name)), m_size(size), m_colour(colour)
    {
        // The widget is always 16 square; m_size only sets how large the symbol is drawn inside
        // it.
        setFixedSize(16, 16);
    }
    void setName(const QString &name)
    {
        // The fixed size does not depend on the name, so a repaint is enough and the layout is
        // left alone.
        m_name = name;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, m_name, QRectF(rect()), m_size, m_colour.color());
    }

private:
    QString m_name;
    qreal m_size;
    DynamicColor m_colour;
};

// The round clear button of the search field.
class ClearButton final : public QWidget
{
public:
    // The edit is borrowed, not owned. SearchField is the parent of both, so they live equally
    // long.
    explicit ClearButton(QLineEdit *edit, QWidget *parent) : QWidget(parent), m_edit(edit)
    {
        setFixedSize(18, 18);
        setAccessibleName(QStringLiteral("Clear"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), subtleFill()); // a square capsule is the circle
        drawSymbol(painter, QStringLiteral("xmark"), QRectF(rect()), 10, RDColor::secondary.color());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget that was pressed also gets the release, even when the pointer has left it.
        // Letting go outside therefore cancels the click.
        if (rect().contains(event->position().toPoint()))
            m_edit->clear(); // focus stays where it was
    }

private:
    QLineEdit *m_edit;
};

// One screenshot cell: the track colour until the image is there, then the image filling the cell.
class ScreenshotCell final : public QWidget
{
public:
    // Asks for the image at once. Without a shared cache, or with an address it cannot load,
    // m_image stays null and the cell keeps its track colour.
    ScreenshotCell(const QUrl &url, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(qRound(kScreenshotWidth), qRound(kScreenshotHeight));
        IconImageCache *cache = IconImageCache::shared();
        if (!cache || !IconImageCache::isLoadable(url))
            return;
        continueOn(cache->image(url), this, [this](const QImage &image) {
            m_image = image;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip is set before either branch, so the placeholder and the image get the same
        // rounded corners.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        if (m_image.isNull()) {
            painter.fillRect(rect(), RDColor::track.color());
            return;
        }
        // Scales the image until it covers the cell, then centres it so that the excess is cut
        // evenly. An image of 1000 by 2000 becomes 99.5 by 199 in a cell of 92 by 199, and its
        // left edge lands at (92 - 99.5) / 2 = -3.75.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// The row has no parent yet. The caller must hand it to a widget or another layout, which then
// owns it.
QHBoxLayout *flatRow(int spacing)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

// The alpha comes to 18 of 255 on a dark appearance and 15 on a light one. Callers ask at each
// paint instead of keeping the colour, so a switch of appearance reaches them.
QColor subtleFill()
{
    return isDarkAppearance() ? QColor(255, 255, 255, qRound(0.07 * 255)) : QColor(18, 20, 43, qRound(0.06 * 255));
}

SearchField::SearchField(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    setFixedHeight(36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    m_symbol = new SymbolView(QStringLiteral("magnifyingglass"), 14, RDColor::secondary, this);
    row->addWidget(m_symbol);
    m_edit->setPlaceholderText(QStringLiteral("App name or App Store link"));
    m_edit->setAccessibleName(QStringLiteral("App name or App Store link"));
    // The edit draws neither frame nor background, because paintEvent() draws the box behind it.
    m_edit->setFrame(false);
    m_edit->setFont(uiFont(13.5));
    m_edit->setStyleSheet(QStringLiteral("background: transparent;"));
    // The edit has the focus but this widget paints the focus ring, so it has to watch the edit's
    // focus events.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    m_clear = new ClearButton(m_edit, this);
    m_clear->hide();
    row->addWidget(m_clear);
    // Also runs when the clear button empties the edit, so the button hides itself after use.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
}

// The sheet calls this on every render, so an unchanged state returns before any repaint. The cast
// holds because the constructor puts a SymbolView, and nothing else, into m_symbol.
void SearchField::setLinkSymbol(bool link)
{
    if (link == m_link)
        return;
    m_link = link;
    static_cast<SymbolView *>(m_symbol)->setName(link ? QStringLiteral("link") : QStringLiteral("magnifyingglass"));
}

bool SearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The event is only observed: the base class does not filter it out, so the edit still handles
    // its own focus change.
    return QWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_edit->hasFocus();
    // The inset of half a pixel puts the 1-wide border on whole pixels instead of smearing it over
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (focused) {
        painter.setPen(QPen(RDColor::accentSoft.color(), 3));
        painter.setBrush(Qt::NoBrush);
        // A 3-wide pen centred 1.5 from the edge covers 0 to 3, so the soft ring stays inside the
        // widget. The box below moves in by 2 when focused, and its border then covers 2 to 3, the
        // ring's inner edge.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10, 10);
    }
    painter.setPen(QPen((focused ? RDColor::accent : RDColor::border).color(), 1));
    painter.setBrush(RDColor::page.color());
    painter.drawRoundedRect(box.adjusted(focused ? 2 : 0, focused ? 2 : 0, focused ? -2 : 0, focused ? -2 : 0), 10, 10);
}

QWidget *addedLabel(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = flatRow(4);
    box->setLayout(row);
    row->addWidget(new SymbolView(QStringLiteral("checkmark"), 12, RDColor::good, box));
    row->addWidget(new TextLabel(QStringLiteral("Added"), uiFont(12, QFont::DemiBold), RDColor::good, box));
    // Maximum keeps the label at the width of its content when the row around it has room to
    // spare.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

CapsuleChip::CapsuleChip(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CapsuleChip::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The width follows the text, so the layout has to ask for the size again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

// The text counts for at most 220, plus 9 of padding on each side as in paintEvent(). A text 100
// wide gives a chip of 118, and one 300 wide gives 238.
QSize CapsuleChip::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(11.5));
    return QSize(qCeil(std::min(metrics.horizontalAdvance(m_text), 220.0) + 18), qCeil(metrics.height() + 6));
}

void CapsuleChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF r = QRectF(rect());
    paintCapsule(painter, r, subtleFill());
    painter.setPen(RDColor::secondary.color());
    painter.setFont(uiFont(11.5));
    const QRectF text = r.adjusted(9, 0, -9, 0);
    // Elided to the width it really has, which covers both the cap in sizeHint() and a row too
    // narrow for the hint.
    painter.drawText(text, Qt::AlignCenter, elidedLine(QFontMetricsF(painter.font()), m_text, text.width()));
}

QWidget *capsuleChip(const QString &text, QWidget *parent)
{
    return new CapsuleChip(text, parent);
}

// The row starts out blank. Until the first setInput() its id() is 0 and it is neither added nor
// selected.
ResultRow::ResultRow(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    m_icon = new AppStoreIcon(std::nullopt, 40, this);
    row->addWidget(m_icon);
    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    m_name = new TextLabel(QString(), uiFont(13.5, QFont::DemiBold), RDColor::ink, this);
    names->addWidget(m_name);
    m_detail = new TextLabel(QString(), uiFont(12), RDColor::muted, this);
    names->addWidget(m_detail);
    row->addLayout(names, 1);
    row->addSpacing(8);
    m_addedLabel = addedLabel(this);
    row->addWidget(m_addedLabel);
    m_category = new CapsuleChip(QString(), this);
    row->addWidget(m_category);
    // The effect fades the whole row, children included. setInput() switches it on only for apps
    // already added.
    m_dim = new QGraphicsOpacityEffect(this);
    m_dim->setOpacity(0.75);
    setGraphicsEffect(m_dim);
}

// The sheet feeds every listed row on each render. Comparing the whole input first makes that
// cheap for the rows that did not change.
void ResultRow::setInput(const Input &input)
{
    if (m_input && *m_input == input)
        return;
    m_input = input;
    m_icon->setUrl(input.hit.iconURL);
    m_name->setText(input.hit.name);
    m_detail->setText(input.detail);
    m_addedLabel->setVisible(input.added);
    // The "Added" label and the category share one place, so at most one of them shows. An app
    // without a category that is not added shows neither.
    m_category->setVisible(!input.added && input.hit.category);
    m_category->setText(input.hit.category.value_or(QString()));
    m_dim->setEnabled(input.added);
    update();
}

// isSelected() is false for an added app, so a picked row loses its highlight once the app is
// tracked.
void ResultRow::paintEvent(QPaintEvent *)
{
    if (!isSelected())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(RDColor::accent.color(), 1.5));
    painter.setBrush(RDColor::accentSoft.color());
    // Inset by half the 1.5-wide pen, which keeps the outline from being cut at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

// Counts as a click only when the left button is let go inside the row. A row already added does
// not answer at all.
void ResultRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !isAdded())
        emit picked(id());
}

// Qt sends press, release, double click, release. So picked() has been emitted once before
// pickedAndAdded(), and the last release can emit it again.
void ResultRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isAdded())
        emit pickedAndAdded(id());
}

// The view is fixed once made and has no setter. A change of the app or of the added flag needs a
// new view.
QWidget *linkPreviewView(const AppStoreHit &hit, bool added, QWidget *parent)
{
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Only paints the border and the fill. It declares no signals or slots, so it can be local and
    // do without Q_OBJECT.
    class PreviewCard final : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(RDColor::border.color(), 1));
            painter.setBrush(RDColor::page.color());
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        }
    };
    auto *card = new PreviewCard(view);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(16);
    row->addWidget(new AppStoreIcon(hit.iconURL, 72, card), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *name = new TextLabel(hit.name, uiFont(16, QFont::DemiBold), RDColor::ink, card);
    name->setObjectName(QStringLiteral("previewName"));
    name->setLines(TextLabel::Lines::wrap);
    name->setMaxLines(2);
    lines->addWidget(name);
    if (hit.developer)
        lines->addWidget(new TextLabel(*hit.developer, uiFont(12.5), RDColor::muted, card));
    lines->addSpacing(6);
    auto *chips = flatRow(6);
    for (const QString &chip : previewChips(hit))
        chips->addWidget(capsuleChip(chip, card));
    if (added)
        chips->addWidget(addedLabel(card));
    // Keeps the chips together on the left at their own widths.
    chips->addStretch(1);
    lines->addLayout(chips);
    row->addLayout(lines, 1);
    column->addWidget(card);

    auto *strip = flatRow(10);
    // Takes the first four at most: six screenshots give four cells, two give two, and none leaves
    // the strip empty.
    for (qsizetype i = 0; i < std::min<qsizetype>(hit.screenshots.size(), kScreenshotsShown); ++i)
        strip->addWidget(new ScreenshotCell(hit.screenshots.at(i), view));
    strip->addStretch(1);
    column->addLayout(strip);
    column->addStretch(1);
    return view;
}

} // namespace velmora::competitors
