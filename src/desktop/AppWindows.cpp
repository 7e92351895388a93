#include "desktop/AppWindows.h"

#include "desktop/WindowFit.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The room the window's contents have on its screen, its frame left out (before the window is first
// shown its frame is not known yet: the fit is done again once it is).
QSize roomOf(const QWidget *window, QSize fallback)
{
    QWindow *handle = window->windowHandle();
    QScreen *on = handle ? handle->screen() : window->screen();
    if (!on)
        return fallback;
    return roomFor(on->availableGeometry(), handle ? handle->frameMargins() : QMargins());
}

// Moves the window, and if need be shrinks it, the least that puts its whole frame on its screen.
void keepFrameOnScreen(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle || !handle->screen())
        return;
    const QRect frame = window->frameGeometry();
    const QRect kept = keptInside(frame, handle->screen()->availableGeometry());
    if (kept == frame)
        return;
    window->setGeometry(kept.marginsRemoved(handle->frameMargins()));
}

QMargins frameOf(const QWidget *window)
{
    QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velmora"));
    fitMinimum();
    resize(fittedSize(kContentSize, room()));
}

QSize MainWindow::room() const
{
    return roomOf(this, kContentSize);
}

void MainWindow::fitMinimum()
{
    m_fittedFrame = frameOf(this);
    setMinimumSize(fittedSize(kMinimumSize, room()));
}

void MainWindow::keepOnScreen()
{
    keepFrameOnScreen(this);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow *handle = windowHandle(); handle && handle != m_watchedHandle) {
        m_watchedHandle = handle;
        connect(handle, &QWindow::screenChanged, this, &MainWindow::fitMinimum);
    }
    fitMinimum();
    keepOnScreen();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // A window manager frames the window only after it was first shown, and moves it into the frame
    // as it does: the fit made without the title bar is made again with it, so the bottom stays on screen.
    QWindow *handle = windowHandle();
    if (handle && isVisible() && handle->frameMargins() != m_fittedFrame) {
        fitMinimum();
        keepOnScreen();
    }
}

void MainWindow::setOverlay(QWidget *overlay)
{
    if (m_overlay == overlay)
        return;
    if (QWidget *content = centralWidget())
        content->removeEventFilter(this);
    if (!m_overlay) {
        m_focusBeforeOverlay = focusWidget();
    } else if (!overlay) {
        // Hidden while it holds the focus, the overlay would pass it on to whatever comes next in
        // the chain, which may be a control the content keeps out of sight.
        QWidget *before = m_focusBeforeOverlay;
        m_overlay->hide();
        if (before && before->isVisible() && before->window() == this)
            before->setFocus(Qt::OtherFocusReason);
    }
    m_overlay = overlay;
    if (!overlay)
        return;
    QWidget *content = centralWidget() ? centralWidget() : this;
    overlay->setParent(content);
    content->installEventFilter(this);
    followContent();
    overlay->show();
    overlay->raise();
}

void MainWindow::followContent()
{
    if (!m_overlay)
        return;
    QWidget *content = centralWidget() ? centralWidget() : this;
    m_overlay->setGeometry(content->rect());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_overlay && watched == centralWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followContent();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
}

FixedWindow::FixedWindow(const QString &title, QSize size, QWidget *parent)
    : QWidget(parent, Qt::Window), m_size(size), m_scroll(new QScrollArea(this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The content takes the focus, not the frame around it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    fit();
}

void FixedWindow::setContent(QWidget *content)
{
    content->setMinimumSize(content->minimumSize().expandedTo(m_size));
    m_scroll->setWidget(content);
}

QWidget *FixedWindow::content() const
{
    return m_scroll->widget();
}

void FixedWindow::fit()
{
    m_fittedFrame = frameOf(this);
    setFixedSize(fittedSize(m_size, roomOf(this, m_size)));
}

void FixedWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow *handle = windowHandle(); handle && handle != m_watchedHandle) {
        m_watchedHandle = handle;
        connect(handle, &QWindow::screenChanged, this, [this] {
            fit();
            keepFrameOnScreen(this);
        });
    }
    fit();
    keepFrameOnScreen(this);
}

void FixedWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Framed only after it was first shown: fitted again with the title bar once it has one.
    if (isVisible() && frameOf(this) != m_fittedFrame) {
        fit();
        keepFrameOnScreen(this);
    }
}

SetupWindow::SetupWindow(QWidget *parent) : FixedWindow(QStringLiteral("Set up Velmora"), QSize(1000, 720), parent)
{
}

KeyringWindow::KeyringWindow(QWidget *parent) : FixedWindow(QStringLiteral("Velmora"), QSize(480, 320), parent)
{
}

} // namespace velmora
