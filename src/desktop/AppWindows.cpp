#include "desktop/AppWindows.h"

#include "desktop/WindowFit.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>

namespace velmora {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velmora"));
    fitMinimum();
    resize(fittedSize(kContentSize, room()));
}

// Before the window is first shown its frame is not known yet; the fit is done again once it is.
QSize MainWindow::room() const
{
    QWindow *handle = windowHandle();
    QScreen *on = handle ? handle->screen() : screen();
    if (!on)
        return kContentSize;
    return roomFor(on->availableGeometry(), handle ? handle->frameMargins() : QMargins());
}

void MainWindow::fitMinimum()
{
    QWindow *handle = windowHandle();
    m_fittedFrame = handle ? handle->frameMargins() : QMargins();
    setMinimumSize(fittedSize(kMinimumSize, room()));
}

void MainWindow::keepOnScreen()
{
    QWindow *handle = windowHandle();
    if (!handle || !handle->screen())
        return;
    const QRect frame = frameGeometry();
    const QRect kept = keptInside(frame, handle->screen()->availableGeometry());
    if (kept == frame)
        return;
    const QMargins margins = handle->frameMargins();
    setGeometry(kept.marginsRemoved(margins));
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

SetupWindow::SetupWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Set up Velmora"));
    setFixedSize(1000, 720);
}

KeyringWindow::KeyringWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Velmora"));
    setFixedSize(480, 320);
}

} // namespace velmora
