/*
 * Builds the small widgets the settings panes are put together from. The text and button functions
 * each create a widget, style it and hand it back, keeping nothing themselves, so the caller adds
 * it to a layout and connects its clicks; only the web link arrives with its click already
 * connected. SymbolView paints a symbol itself, and SplitRow leaves the placing to its layout,
 * whose switching width it keeps in step with the start widget. chooseKeyFile turns a picked path
 * into a KeyFile before the caller hears of it.
 */
#include "setup/panes/PaneKit.h"

#include "design/Buttons.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/LinkPointer.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WebAddress.h"
#include "design/WidgetColours.h"
#include "setup/DialogKeyFilePicker.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace velmora {

TextLabel *paneText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent, bool wrap)
{
    auto *label = new TextLabel(text, uiFont(size, weight), colour, parent);
    if (wrap)
        label->setLines(TextLabel::Lines::wrap);
    return label;
}

TextLabel *wrappingText(const QString &text, DynamicColor colour, QWidget *parent, qreal size)
{
    return paneText(text, size, QFont::Normal, colour, parent, true);
}

SymbolView::SymbolView(const QString &symbol, qreal size, DynamicColor colour, QWidget *parent, int frame)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_colour(colour)
{
    // A positive `frame` fixes the side whatever the symbol's size; otherwise the side is 1.3
    // times the size, rounded up: size 12 gives 15.6 and so 16 pixels.
    const int side = frame > 0 ? frame : qCeil(size * 1.3);
    setFixedSize(side, side);
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved on each paint instead of being stored as a fixed value, so a repaint
    // picks up the current palette.
    drawSymbol(painter, m_symbol, QRectF(rect()), m_size, m_colour.color());
}

SplitRow::SplitRow(QWidget *start, QWidget *end, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_start(start)
    , m_layout(new LeadBlockLayout(spacing, 0, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setLeadAtEnd(true);
    m_layout->setCentred(true);
    m_layout->addWidget(start);
    m_layout->addWidget(end);
    // Sets the first threshold by hand, as no layout request has reached the row yet.
    followStart();
}

SplitRow *SplitRow::ofControls(std::initializer_list<QWidget *> start, std::initializer_list<QWidget *> end, int spacing,
                               QWidget *parent)
{
    // Made in the controls' window, so that they keep their places in its Tab chain.
    const auto flowOf = [spacing, parent](std::initializer_list<QWidget *> controls) {
        auto *flow = new OneLineFlow(spacing, parent);
        for (QWidget *control : controls)
            flow->flow()->addWidget(control);
        return flow;
    };
    return new SplitRow(flowOf(start), flowOf(end), spacing, parent);
}

bool SplitRow::besideAt(int width) const
{
    return m_layout->besideAt(width);
}

bool SplitRow::event(QEvent *event)
{
    // Qt posts a LayoutRequest when a child's size hint may have changed, which is when the
    // threshold can be out of date. The event still goes on to QWidget.
    if (event->type() == QEvent::LayoutRequest)
        followStart();
    return QWidget::event(event);
}

void SplitRow::followStart()
{
    // If the start's hint grows from 180 to 240 pixels, the threshold handed to the layout moves
    // from 180 to 240 with it.
    m_layout->setBesideFrom(m_start->sizeHint().width());
}

QPushButton *smallButton(const QString &title, QWidget *parent, const QString &symbol)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(uiFont(12));
    if (!symbol.isEmpty()) {
        setSymbolIcon(button, symbol, 12, RDColor::ink);
        button->setIconSize(QSize(14, 14));
    }
    return button;
}

QPushButton *webLinkButton(const QString &title, const QUrl &address, QWidget *parent, const QString &symbol)
{
    QPushButton *link = linkButton(title, parent, symbol);
    // The lambda holds its own copy of the address, and the link is also the context object, so
    // the connection ends with the button.
    QObject::connect(link, &QPushButton::clicked, link, [address] { openWebAddress(address); });
    return link;
}

QPushButton *linkButton(const QString &title, QWidget *parent, const QString &symbol)
{
    auto *link = new QPushButton(title, parent);
    link->setFlat(true);
    linkPointer(link);
    link->setFont(uiFont(12.5, QFont::DemiBold));
    if (!symbol.isEmpty()) {
        setSymbolIcon(link, symbol, 12.5, RDColor::accent);
        link->setIconSize(QSize(14, 14));
    }
    // The sheet names no colour; the title takes its accent from the ButtonText role set next.
    link->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:2px 4px;text-align:left;}"));
    setWidgetColour(link, QPalette::ButtonText, RDColor::accent);
    return link;
}

QPushButton *destructiveButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    setWidgetColour(button, QPalette::ButtonText, RDColor::bad);
    return button;
}

QAbstractButton *destructiveProminentButton(const QString &title, QWidget *parent)
{
    return new PrimaryButton(title, parent, PrimaryButton::destructiveLook());
}

void chooseKeyFile(KeyFilePicker *picker, QWidget *parent, const QString &message,
                   std::function<void(const std::optional<KeyFile> &)> chosen)
{
    DialogKeyFilePicker dialog(parent);
    // The local dialog is made in either case but used only when no picker was passed in.
    KeyFilePicker &chooser = picker ? *picker : dialog;
    chooser.pickFile(message, QStringLiteral("Choose"), SetupModel::keyFileStartFolder(), parent,
                     [chosen = std::move(chosen)](const std::optional<QString> &path) {
                         // A cancelled choice is passed on as nullopt without reading anything; a
                         // path is read here first, so `chosen` deals with a KeyFile and not with
                         // a location.
                         chosen(path ? std::optional<KeyFile>(KeyFile::read(*path)) : std::nullopt);
                     });
}

} // namespace velmora
