#pragma once

#include "design/Palette.h"
#include "pages/allappsoverview/AllAppsOverviewModel.h"
#include "pages/shared/overview/HomeOpeners.h"

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace velmora {
class TextLabel;
}

namespace velmora::allappsoverview {

// What the blocks of the all-apps overview read: the answer, its home block, the period, the apps'
// names and icons, the page views so far and the own apps.
struct AllAppsInputs
{
    const overview::OverviewData *data = nullptr;
    const overview::HomeData *home = nullptr;
    OverviewPeriod period = OverviewPeriod::month;
    QHash<QString, QString> shortNames;
    QHash<QString, QUrl> icons;
    QHash<QString, double> pageViews;
    QList<TrackedApp> ownApps;
};


// A label held to one line.
TextLabel *oneLineLabel(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent = nullptr);

// A row that opens something: the whole rectangle takes the click, and Return, Enter and Space press it;
// hovered, it takes a faint tint, and focused by the keyboard, the kit's ring.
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
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
    bool m_chevron = false;
};

} // namespace velmora::allappsoverview
