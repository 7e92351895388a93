#include "desktop/AppWindows.h"

#include "desktop/WindowFit.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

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

// Fits a top-level window to the room its screen has, and fits it again whenever that room may have
// changed: when it is shown, when it goes to another screen, and once the window manager has framed it
// (which happens only after it was first shown, and moves it into the frame as it does), then moves it
// the least that puts its whole frame on the screen.
class ScreenFollower final : public QObject
{
public:
    using Fit = std::function<void(QSize room)>;

    ScreenFollower(QWidget &window, QSize fallback, Fit fit)
        : QObject(&window), m_window(window), m_fallback(fallback), m_fit(std::move(fit))
    {
        window.installEventFilter(this);
        fitToRoom();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            if (QWindow *handle = m_window.windowHandle(); handle && handle != m_watchedHandle) {
                m_watchedHandle = handle;
                connect(handle, &QWindow::screenChanged, this, &ScreenFollower::refit);
            }
            refit();
        } else if (event->type() == QEvent::Move && m_window.isVisible() && frameOf(&m_window) != m_fittedFrame) {
            refit();
        }
        return false;
    }

private:
    void fitToRoom()
    {
        m_fittedFrame = frameOf(&m_window);
        m_fit(roomOf(&m_window, m_fallback));
    }

    void refit()
    {
        fitToRoom();
        keepFrameOnScreen(&m_window);
    }

    QWidget &m_window;
    QSize m_fallback;
    Fit m_fit;
    QPointer<QWindow> m_watchedHandle;
    // The frame the window was last fitted with.
    QMargins m_fittedFrame;
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velmora"));
    new ScreenFollower(*this, kContentSize, [this](QSize room) { setMinimumSize(fittedSize(kMinimumSize, room)); });
    resize(fittedSize(kContentSize, roomOf(this, kContentSize)));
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
    new ScreenFollower(*this, m_size, [this](QSize room) { setFixedSize(fittedSize(m_size, room)); });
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

SetupWindow::SetupWindow(QWidget *parent) : FixedWindow(QStringLiteral("Set up Velmora"), QSize(1000, 720), parent)
{
}

KeyringWindow::KeyringWindow(QWidget *parent) : FixedWindow(QStringLiteral("Velmora"), QSize(480, 320), parent)
{
}

} // namespace velmora
