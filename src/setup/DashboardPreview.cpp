#include "setup/DashboardPreview.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "setup/GlancePreview.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupPreview.h"
#include "store/MainStore.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora {

DashboardPreview::DashboardPreview(MainStore &store, const PageMaker &makePage, QWidget *parent)
    : QWidget(parent)
    , m_header(new PreviewHeader(this))
    , m_area(new QWidget(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_page = makePage ? makePage(store, m_area) : new AccountAppsPage(store, m_area);
    if (m_page) {
        m_page->setParent(m_area);
        m_page->setObjectName(QStringLiteral("previewPage"));
        m_page->installEventFilter(this);
        m_page->show();
    }
}

void DashboardPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), RDColor::page.color());
}

void DashboardPreview::resizeEvent(QResizeEvent *)
{
    m_header->setGeometry(0, 0, width(), SetupPreview::kHeaderHeight);
    // The clear area below the header clips the page: only what fits shows.
    m_area->setGeometry(0, 0, width(), height());
    m_header->raise();
    placePage();
}

bool DashboardPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::LayoutRequest)
        placePage();
    return QWidget::eventFilter(watched, event);
}

void DashboardPreview::placePage()
{
    if (!m_page)
        return;
    const QRect slot = SetupPreview::pageGeometry(size(), 0);
    const int natural = m_page->hasHeightForWidth() ? m_page->heightForWidth(slot.width()) : m_page->sizeHint().height();
    m_page->setGeometry(SetupPreview::pageGeometry(size(), natural));
}

AccountAppsPage::AccountAppsPage(MainStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    connect(&m_store, &MainStore::appsChanged, this, &AccountAppsPage::rebuild);
    rebuild();
}

void AccountAppsPage::rebuild()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const TrackedApp &app : m_store.ownApps()) {
        auto *row = new FilledBox(RDColor::card, 1.0, 14, QMargins(18, 14, 18, 14), this);
        row->setObjectName(QStringLiteral("previewApp"));
        row->setOutline(RDColor::border, 1);
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        row->contentLayout()->addLayout(line);
        line->addWidget(new AppIconView(appIconUrl(app.iconUrl), 34, row));
        auto *name = plainLabel(app.name, row, false);
        name->setFont(uiFont(13, QFont::DemiBold));
        setWidgetColour(name, QPalette::WindowText, RDColor::ink);
        line->addWidget(name, 1);
        column->addWidget(row);
    }
}

} // namespace velmora
