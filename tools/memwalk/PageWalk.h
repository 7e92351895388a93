#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QAbstractButton;

namespace velmora {

class AppDelegate;
class MainWindowView;

// Walks the main window through the sidebar as a user would: the All apps tile and every app tile,
// each followed by every page row the sidebar shows for it, a page at a time, each left only once its
// loaders present (or after a time limit). It reads the resident memory on the overview shown first,
// and on the overview again after the walk, and prints both as "key=value" lines on standard output.
class PageWalk final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageWalk)

public:
    PageWalk(AppDelegate &delegate, int passes, int settleMs, QObject *parent = nullptr);

    void start();

signals:
    void finished(int exitCode);

private:
    // One step of the walk: a click, then waiting for the page it opens.
    struct Step
    {
        QString what;
        std::function<bool()> act; // false when the button is gone
    };

    void tick();
    bool pagePresented() const;
    void planTile(int pass, const QString &tileName, int index);
    void planRows(const QString &where);
    void planReturn();
    void report();
    QList<QAbstractButton *> sidebarButtons(const QString &prefix) const;

    AppDelegate &m_delegate;
    int m_passes;
    int m_settleMs;
    QTimer m_ticks;
    QElapsedTimer m_onStep;
    QPointer<MainWindowView> m_view;
    QList<Step> m_steps;
    std::optional<Step> m_current;
    bool m_firstRead = false;
    int m_pagesVisited = 0;
    QStringList m_timeouts;
    qint64 m_firstKb = 0;
    qint64 m_firstHeapKb = 0;
    QByteArray m_firstKinds;
    int m_firstWidgets = 0;
};

} // namespace velmora
