#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QScrollArea;

namespace velmora {

// The main window: "Velmora", 1180 by 780, never smaller than 1120 by 560 where the screen has room for
// that; on a smaller (or strongly scaled) screen both give way so the whole frame, title bar included,
// stays on it. It only announces its closing; the application controller decides what closing means
// (back to the tray, or quit).
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr QSize kContentSize { 1180, 780 };
    static constexpr QSize kMinimumSize { 1120, 560 };

    explicit MainWindow(QWidget *parent = nullptr);

    // Lays the widget over the window's content and keeps it there as the window changes size. Taking
    // it away (none) hides it and gives the focus back to what held it before the overlay came.
    void setOverlay(QWidget *overlay);
    QWidget *overlay() const { return m_overlay; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followContent();

    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_focusBeforeOverlay;
};

// A window of one fixed size that the user does not resize. Where the screen's room (title bar included)
// is smaller than that size, the window takes the room and its content scrolls, so that no part of the
// window or its frame is off screen.
class FixedWindow : public QWidget
{
    Q_OBJECT
public:
    FixedWindow(const QString &title, QSize size, QWidget *parent = nullptr);

    // The content, shown whole where the window has its size and scrolled where it had to give way.
    void setContent(QWidget *content);
    QWidget *content() const;
    QSize naturalSize() const { return m_size; }

private:
    QSize m_size;
    QScrollArea *m_scroll;
};

// The setup window: "Set up Velmora", 1000 by 720, not resizable.
class SetupWindow final : public FixedWindow
{
    Q_OBJECT
public:
    explicit SetupWindow(QWidget *parent = nullptr);
};

// The window of a locked keyring: "Velmora", 480 by 320, not resizable.
class KeyringWindow final : public FixedWindow
{
    Q_OBJECT
public:
    explicit KeyringWindow(QWidget *parent = nullptr);
};

} // namespace velmora
