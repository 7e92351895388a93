#include "PageWalk.h"

#include "platform/SystemInfo.h"
#include "desktop/AppDelegate.h"
#include "pages/shared/Page.h"
#include "store/RemoteLoader.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>

#include <malloc.h>

#include <cstdio>

namespace velmora {

namespace {

constexpr int kTickMs = 25;
// A page counts as shown once its loaders present and it stayed so this long: what it posted (layouts,
// images decoded on the pool) has arrived.
constexpr int kDwellMs = 250;
// A page whose loaders never present is left after this long, and named in the report.
constexpr int kStepLimitMs = 20000;
constexpr int kLaunchLimitMs = 60000;

qint64 residentNow()
{
    return residentKilobytes().value_or(0);
}

// What the program's heap holds in use, in kB (small blocks and mapped large ones): its live allocations.
qint64 heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

// The resident memory by kind, from /proc/self/status: anonymous (the heap, stacks), file-backed (the
// program, its libraries and mapped fonts) and shared memory (the window's image shared with X).
QByteArray residentKinds()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QByteArray kinds;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:") || line.startsWith("RssFile:") || line.startsWith("RssShmem:"))
            kinds += line.simplified() + ' ';
    }
    return kinds.trimmed();
}

} // namespace

PageWalk::PageWalk(AppDelegate &delegate, int passes, int settleMs, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_passes(passes)
    , m_settleMs(settleMs)
{
    m_ticks.setInterval(kTickMs);
    connect(&m_ticks, &QTimer::timeout, this, &PageWalk::tick);
}

void PageWalk::start()
{
    m_onStep.start();
    m_ticks.start();
}

QList<QAbstractButton *> PageWalk::sidebarButtons(const QString &prefix) const
{
    QList<QAbstractButton *> buttons;
    if (!m_view || !m_view->sidebar())
        return buttons;
    for (QAbstractButton *button : m_view->sidebar()->findChildren<QAbstractButton *>()) {
        if (button->objectName().startsWith(prefix) && button->isVisible())
            buttons.append(button);
    }
    return buttons;
}

bool PageWalk::pagePresented() const
{
    const Page *page = m_view ? m_view->page() : nullptr;
    if (!page)
        return true;
    for (const RemoteLoader *loader : page->findChildren<RemoteLoader *>()) {
        if (!loader->isVisible())
            continue;
        const RemoteLoader::State state = loader->state();
        if (state == RemoteLoader::State::Loading || state == RemoteLoader::State::Refreshing)
            return false;
    }
    return true;
}

// Clicks the `index`th tile named `tileName`, then, once its page shows, walks the rows the sidebar
// then shows.
void PageWalk::planTile(int pass, const QString &tileName, int index)
{
    const QString where = QStringLiteral("pass %1, %2 %3").arg(pass).arg(tileName).arg(index);
    m_steps.append({ where, [this, tileName, index] {
                        const QList<QAbstractButton *> tiles = sidebarButtons(tileName);
                        if (index >= tiles.size())
                            return false;
                        tiles.at(index)->click();
                        return true;
                    } });
    m_steps.append({ where + QStringLiteral(": its rows"), [this, where] {
                        planRows(where);
                        return true;
                    } });
}

void PageWalk::planRows(const QString &where)
{
    QList<Step> rows;
    for (QAbstractButton *button : sidebarButtons(QStringLiteral("row-"))) {
        const QString name = button->objectName();
        rows.append({ where + QLatin1Char('/') + name, [this, name] {
                         for (QAbstractButton *row : sidebarButtons(name)) {
                             if (row->objectName() == name) {
                                 row->click();
                                 return true;
                             }
                         }
                         return false;
                     } });
    }
    // The rows run next, before the steps planned after this one.
    for (qsizetype i = rows.size(); i-- > 0;)
        m_steps.prepend(rows.at(i));
}

void PageWalk::planReturn()
{
    const auto click = [this](const QString &name) {
        return [this, name] {
            const QList<QAbstractButton *> buttons = sidebarButtons(name);
            if (buttons.isEmpty())
                return false;
            buttons.first()->click();
            return true;
        };
    };
    m_steps.append({ QStringLiteral("back to All apps"), click(QStringLiteral("tile-all")) });
    m_steps.append({ QStringLiteral("back to the overview"), click(QStringLiteral("row-overview")) });
}

void PageWalk::tick()
{
    if (!m_view) {
        if (m_onStep.elapsed() > kLaunchLimitMs) {
            std::fprintf(stderr, "velmora-memwalk: the main window did not open\n");
            m_ticks.stop();
            emit finished(1);
            return;
        }
        if (!m_delegate.isReady())
            return;
        if (!m_delegate.mainWindow())
            m_delegate.showMainWindow();
        if (QWidget *window = m_delegate.mainWindow())
            m_view = window->findChild<MainWindowView *>();
        m_onStep.restart();
        return;
    }
    if (!m_firstRead) {
        // The window after its first page: the overview of all apps, once the apps and the page are in.
        if (sidebarButtons(QStringLiteral("tile-app")).isEmpty() || !pagePresented() || m_onStep.elapsed() < m_settleMs)
            return;
        m_firstRead = true;
        m_firstKb = residentNow();
        m_firstHeapKb = heapInUseKb();
        m_firstKinds = residentKinds();
        m_firstWidgets = int(QApplication::allWidgets().size());
        const int apps = int(sidebarButtons(QStringLiteral("tile-app")).size());
        for (int pass = 1; pass <= m_passes; ++pass) {
            planTile(pass, QStringLiteral("tile-all"), 0);
            for (int app = 0; app < apps; ++app)
                planTile(pass, QStringLiteral("tile-app"), app);
        }
        planReturn();
        return;
    }
    if (!m_current) {
        if (m_steps.isEmpty()) {
            // Back on the overview: what the pages posted on leaving (deferred deletes, cache trims) has
            // had its time before the second reading.
            if (m_onStep.elapsed() >= m_settleMs)
                report();
            return;
        }
        m_current = m_steps.takeFirst();
        if (!m_current->act())
            std::fprintf(stderr, "velmora-memwalk: nothing to click for %s\n", qPrintable(m_current->what));
        m_onStep.restart();
        return;
    }
    if (pagePresented() && m_onStep.elapsed() >= kDwellMs) {
        ++m_pagesVisited;
        m_current.reset();
        m_onStep.restart();
    } else if (m_onStep.elapsed() > kStepLimitMs) {
        m_timeouts.append(m_current->what);
        m_current.reset();
        m_onStep.restart();
    }
}

void PageWalk::report()
{
    m_ticks.stop();
    const qint64 walkedKb = residentNow();
    const qint64 walkedHeapKb = heapInUseKb();
    const QByteArray walkedKinds = residentKinds();
    const int walkedWidgets = int(QApplication::allWidgets().size());
    const int pagesAlive = m_view ? int(m_view->findChildren<Page *>().size()) : 0;
    // What stays once freed heap goes back to the system: the part of the growth that is held memory
    // rather than the allocator's free lists.
    malloc_trim(0);
    const qint64 trimmedKb = residentNow();
    std::printf("first_rss_kb=%lld\nwalked_rss_kb=%lld\nwalked_trimmed_rss_kb=%lld\n", static_cast<long long>(m_firstKb),
                static_cast<long long>(walkedKb), static_cast<long long>(trimmedKb));
    std::printf("first_heap_kb=%lld\nwalked_heap_kb=%lld\n", static_cast<long long>(m_firstHeapKb),
                static_cast<long long>(walkedHeapKb));
    std::printf("first_kinds=%s\nwalked_kinds=%s\n", m_firstKinds.constData(), walkedKinds.constData());
    std::printf("first_widgets=%d\nwalked_widgets=%d\npages_alive=%d\nsteps=%d\n", m_firstWidgets, walkedWidgets, pagesAlive,
                m_pagesVisited);
    for (const QString &step : std::as_const(m_timeouts))
        std::printf("timeout=%s\n", qPrintable(step));
    std::fflush(stdout);
    emit finished(m_timeouts.isEmpty() ? 0 : 3);
}

} // namespace velmora
