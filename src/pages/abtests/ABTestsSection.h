#pragma once

#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABTest.h"
#include "pages/abtests/ABTestsChain.h"
#include "pages/abtests/ABZoomView.h"
#include "pages/abtests/PageTitles.h"
#include "pages/shared/Page.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>
#include <stop_token>

class QTimer;
class QVBoxLayout;

namespace velmora {
class ActionRunner;
class IconImageCache;
class RDCardButton;
class TextLabel;
}

namespace velmora::abtests {

class ABFinishedRow;
class ABTestCard;

// The product page experiments of the page's apps, read from App Store Connect on every load, with
// the service's numbers and insight for each. One run per identity (the app ids and the store's
// generation): the experiments on a worker, then the "pages" view of every started test, then the
// insights one by one. A run that is superseded writes nothing; what is shown stays until replaced.
class ABTestsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABTestsSection)

public:
    ABTestsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);
    ~ABTestsSection() override;

    // What identifies a run: the app ids and the store's generation. A new identity starts a new run.
    struct LoadIdentity
    {
        QStringList appIds;
        qint64 generation = 0;
        friend bool operator==(const LoadIdentity &, const LoadIdentity &) = default;
    };
    LoadIdentity loadIdentity() const;
    const std::optional<QList<ABTest>> &tests() const { return m_tests; }
    const std::optional<QString> &error() const { return m_error; }
    const QHash<QString, PageTitles> &pages() const { return m_pages; }
    const QHash<QString, ABInsightState> &insights() const { return m_insights; }
    ABZoomView *zoomView() const { return m_zoom; }
    // Whether the current run has finished every step.
    bool isIdle() const { return m_idle; }

    void showZoom(const ABTest &test, int position);
    void openTest(const ABTest *test);
    // Draws again at the current time (phases, days and orders move by themselves).
    void redraw();

signals:
    void runFinished();

protected:
    void generationChanged() override;
    void ownAppsChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    QDateTime now() const;
    void startRun();
    void takeTests(quint64 run, const ABTestsResult &result);
    void loadPages(quint64 run, qsizetype from);
    void askInsight(quint64 run, qsizetype from);
    void finishRun(quint64 run);
    void render();
    void renderList(const QDateTime &at);

    std::optional<QList<ABTest>> m_tests;
    std::optional<QString> m_error;
    QHash<QString, PageTitles> m_pages;
    QHash<QString, ABInsightState> m_insights;
    QPointer<ABZoomView> m_zoom;

    quint64 m_run = 0;
    std::optional<LoadIdentity> m_startedIdentity;
    bool m_idle = false;
    std::stop_source m_fetchStop; // the latest run's requests to App Store Connect
    ActionRunner *m_actions;
    IconImageCache *m_shots;
    QTimer *m_minute;

    QWidget *m_loading;
    RDCardButton *m_connectCard;
    TextLabel *m_errorText;
    QWidget *m_list;
    QVBoxLayout *m_activeColumn;
    QWidget *m_finishedTitle;
    QVBoxLayout *m_finishedColumn;
    QHash<QString, ABTestCard *> m_cards;
    QHash<QString, ABFinishedRow *> m_rows;
};

} // namespace velmora::abtests
