/*
 * Builds the sheet that shows one keyword of one app over its parent window. The constructor lays
 * out a header and a scrolled body, then asks for two sets of data: the dive, which depends on the
 * chosen window, and the extras, which do not. Extras that arrive first wait in a member until the
 * first dive makes the content widget; from then on both update it in place. With a parent, event
 * filters keep the sheet fitted to it and turn Escape or a press outside into a close, which takes
 * the filters off again.
 */
#include "pages/keywords/KeywordDetailView.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/SegmentedControl.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/keywords/DeepDiveContent.h"
#include "pages/keywords/DeepDiveExtras.h"
#include "platform/Clock.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace velmora::keywords {

QSize keywordSheetSize(const std::optional<QSize> &parentSize)
{
    if (!parentSize || parentSize->width() <= 0 || parentSize->height() <= 0)
        return { 960, 680 };
    const int w = parentSize->width();
    const int h = parentSize->height();
    // The margin gives way before the minimum does: a width of 1000 gives 920, 760 gives 720 (not
    // 680), and 600 stays 600. The margin takes over above 800 across and 540 down.
    return { std::max(std::min(w, 720), w - 80), std::max(std::min(h, 480), h - 60) };
}

const QList<DeepDiveWindow> &deepDiveWindows()
{
    // The order is that of the segments in the header, whose index is looked up here, so moving an
    // entry also moves what the constructor's preselected index means.
    static const QList<DeepDiveWindow> windows { { QStringLiteral("7d"), QStringLiteral("7D") },
                                                 { QStringLiteral("14d"), QStringLiteral("14D") },
                                                 { QStringLiteral("30d"), QStringLiteral("30D") },
                                                 { QStringLiteral("90d"), QStringLiteral("3M") } };
    return windows;
}

namespace {

ViewQuery deepDiveQuery(const QString &keywordId, const QString &window)
{
    return ViewQuery { { QStringLiteral("keyword"), keywordId }, { QStringLiteral("window"), window } };
}

} // namespace

KeywordDetailView::KeywordDetailView(MainStore &store, const Clock &clock, const QString &appId, const QString &keywordId,
                                     const QString &term, QWidget *parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint)
    , m_parentWindow(parentWindow)
    , m_appId(appId)
    , m_keywordId(keywordId)
{
    // Closing also deletes the sheet, so whoever keeps a pointer to it has to drop it on closed()
    // or hold it weakly.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("keywordDetail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 16);
    header->setSpacing(12);
    auto *title = new TextLabel(term, uiFont(20, QFont::Bold), RDColor::ink, this);
    title->setObjectName(QStringLiteral("deepDiveTerm"));
    header->addWidget(title, 1);
    // Only an app the store tracks has a chip; any other still opens on the search alone.
    if (const std::optional<TrackedApp> app = store.app(appId)) {
        AppIdentity identity = appIdentity(*app);
        identity.name = shortAppName(app->name) + QStringLiteral(" · ") + app->country.toUpper();
        header->addWidget(new AppTag(identity, 16, this));
    }
    header->addStretch(1);
    QStringList labels;
    for (const DeepDiveWindow &choice : deepDiveWindows())
        labels.append(choice.label);
    m_windows = new SegmentedControl(labels, this);
    // Index 2 is "30d", the initial value of m_window; the two must agree, or the header would
    // show another period than the first query asks for.
    m_windows->setCurrentIndex(2);
    m_windows->setAccessibleName(QStringLiteral("Period"));
    connect(m_windows, &SegmentedControl::activated, this, [this](int index) { setWindow(deepDiveWindows().value(index).value); });
    header->addWidget(m_windows);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeDeepDive"));
    close->setAutoRaise(true);
    close->setFixedSize(26, 26);
    setSymbolIcon(close, QStringLiteral("xmark"), 12, RDColor::ink);
    close->setToolTip(QStringLiteral("Close (Esc)"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    header->addWidget(close);
    column->addLayout(header);
    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    setWidgetColour(divider, QPalette::Window, RDColor::border);
    column->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setAccessibleName(term);
    FocusRingOverlay::whileFocused(scroll, 0);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(24, 24, 24, 24);
    m_body = new QWidget(holder);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The callback runs for each dive that arrives and holds the clock by reference, so the clock
    // must outlive the sheet. The date is read anew each time, which keeps the day words right in
    // a sheet left open past midnight.
    m_loader = new RemoteView<DeepDive>(store, appId, QStringLiteral("keyword"), deepDiveQuery(keywordId, m_window), m_body,
                                        [this, title, &clock](const DeepDive &dive) {
                                            if (title->text().isEmpty())
                                                title->setText(dive.keyword.term);
                                            // Fed again for another window, the content keeps the apps put on the chart.
                                            const QDate today = clock.now().toLocalTime().date();
                                            if (m_content) {
                                                m_content->setDive(dive, today);
                                            } else {
                                                // Extras that came before this first dive go in
                                                // through m_extras; later ones reach the content
                                                // through setExtras.
                                                m_content = new DeepDiveContent(dive, m_extras, today, m_body);
                                                m_body->layout()->addWidget(m_content);
                                            }
                                        },
                                        holder);
    holderLayout->addWidget(m_loader);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    if (m_parentWindow) {
        m_parentWindow->installEventFilter(this);
        // The application filter is needed because presses and keys go to child widgets, which a
        // filter on the parent alone would not see.
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    fitToParent();
    setFocusPolicy(Qt::StrongFocus);

    // The extras follow the app alone: another window keeps them. The sheet's end drops a late answer.
    loadDeepDiveExtras(store, appId, term, this, [this](const DeepDiveExtras &extras) {
        m_extras = extras;
        if (m_content)
            m_content->setExtras(extras);
    });
}

// Covers a sheet destroyed without being closed, for instance along with its parent; after a
// normal close the flag is already false.
KeywordDetailView::~KeywordDetailView()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

// Serves both the header's segments and outside callers, hence the loop that brings the selected
// segment in line. Asking for the window already shown returns early and leaves the query alone.
void KeywordDetailView::setWindow(const QString &window)
{
    if (window == m_window)
        return;
    m_window = window;
    for (qsizetype i = 0; i < deepDiveWindows().size(); ++i) {
        if (deepDiveWindows().at(i).value == window)
            m_windows->setCurrentIndex(int(i));
    }
    m_loader->setQuery(deepDiveQuery(m_keywordId, m_window));
}

void KeywordDetailView::fitToParent()
{
    const std::optional<QSize> parentSize = m_parentWindow ? std::optional<QSize>(m_parentWindow->size()) : std::nullopt;
    const QSize size = keywordSheetSize(parentSize);
    // A difference of one pixel is left alone, so rounding in the window system does not set off
    // another resize.
    if (std::abs(width() - size.width()) > 1 || std::abs(height() - size.height()) > 1)
        resize(size);
    if (m_parentWindow) {
        const QRect frame = m_parentWindow->geometry();
        // The sheet is a window of its own, so it moves in screen coordinates, and the parent must
        // be a top-level window for its geometry to be in the same ones. A parent at x 100 and
        // 1000 wide has its centre at 599; a 920 wide sheet then starts at 139.
        move(frame.center().x() - size.width() / 2, frame.top());
    }
}

bool KeywordDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parentWindow && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitToParent();
    // Catches Escape before the focused child can use it up. Only widgets whose window is this
    // sheet count, so Escape in a dialog or popup keeps its own meaning.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && !QApplication::activeModalWidget()) {
            close();
            return true;
        }
    }
    // The filter sees presses for the whole application; comparing windows lets those inside the
    // sheet through. Returning true is what keeps the press from the parent's widget.
    if (event->type() == QEvent::MouseButtonPress && m_parentWindow && isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A press in the parent window closes the sheet and goes no further; one of its own dialogs keeps it.
        if (widget && widget->window() == m_parentWindow.data() && !QApplication::activeModalWidget()) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Without a parent no filter is installed, and Escape arrives here once no child has accepted it.
void KeywordDetailView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !QApplication::activeModalWidget()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KeywordDetailView::closeEvent(QCloseEvent *event)
{
    // The filters go at once, since the deletion that follows a close may come later and the sheet
    // must not swallow presses until then. Clearing the flag keeps the destructor from repeating
    // the removal.
    if (m_filtering) {
        qApp->removeEventFilter(this);
        if (m_parentWindow)
            m_parentWindow->removeEventFilter(this);
        m_filtering = false;
    }
    emit closed();
    QWidget::closeEvent(event);
}

void KeywordDetailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::page.color());
    painter.setPen(RDColor::border.color());
    // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace velmora::keywords
