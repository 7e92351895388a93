#pragma once

#include "pages/allappsoverview/AllAppsOverviewModel.h"
#include "pages/shared/overview/HomeOpeners.h"

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace velmora::allappsoverview {

// What the blocks of the all-apps overview read: the answer, its home block, the period, the apps'
// names and icons, the page views so far, the own apps and the opener of one app's page.
struct AllAppsInputs
{
    const overview::OverviewData *data = nullptr;
    const overview::HomeData *home = nullptr;
    OverviewPeriod period = OverviewPeriod::month;
    QHash<QString, QString> shortNames;
    QHash<QString, QUrl> icons;
    QHash<QString, double> pageViews;
    QList<TrackedApp> ownApps;
    overview::OpenAppPage openApp;

    std::optional<QUrl> icon(const QString &id) const;
    QString name(const QString &id, const QString &fallback) const { return allAppsDisplayName(shortNames, id, fallback); }
};

// A row that opens something: the whole rectangle takes the click; hovered, it takes a faint tint.
class AllAppsRowButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllAppsRowButton)

public:
    explicit AllAppsRowButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // A small chevron at the trailing edge (the row's layout leaves room for it).
    void setChevron(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
    bool m_chevron = false;
};

// The three insight cards side by side: "Biggest drop", "Best app", "Do this next".
QWidget *makeAllAppsInsights(const AllAppsInputs &in, QWidget *parent = nullptr);
// "By app": one row per app of the funnel data, a column per metric, the best of each marked.
QWidget *makeByAppSection(const AllAppsInputs &in, QWidget *parent = nullptr);
// "What moved": the service's wins and watch lists.
QWidget *makeWhatMovedSection(const AllAppsInputs &in, QWidget *parent = nullptr);
// The search ranks of the own apps; none when no own app is in the overview.
QWidget *makeSearchRanksCard(const AllAppsInputs &in, QWidget *parent = nullptr);

} // namespace velmora::allappsoverview
