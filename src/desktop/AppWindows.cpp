#include "desktop/AppWindows.h"

#include <QCloseEvent>
#include <QEvent>

namespace velmora {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velmora"));
    setMinimumSize(1120, 560);
    resize(1180, 780);
}

void MainWindow::setOverlay(QWidget *overlay)
{
    if (m_overlay == overlay)
        return;
    if (QWidget *content = centralWidget())
        content->removeEventFilter(this);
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
