/*
 * Draws a view-only preview of the account's overview: a header on top and a page below it, cut
 * off at the window's edge. The page comes from the caller's maker or, without one, is a list of
 * the account's own apps. It is placed by hand, on each resize and whenever its own layout asks
 * for room. The app list refills itself when the store reports a change.
 */
#include "setup/DashboardPreview.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/ChipBackground.h"
#include "design/DistinctKey.h"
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
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora {

DashboardPreview::DashboardPreview(MainStore &store, const PageMaker &makePage, QWidget *parent)
    : QWidget(parent)
    , m_header(new PreviewHeader(this))
    , m_area(new QWidget(this))
{
    // Covers the child widgets too, so clicks on the page or the header do nothing in them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_page = makePage ? makePage(store, m_area) : new AccountAppsPage(store, m_area);
    // A maker may return null; the preview then shows just the header on the page colour.
    if (m_page) {
        m_page->setParent(m_area);
        m_page->setObjectName(QStringLiteral("previewPage"));
        // m_area has no layout to react when the page's content grows or shrinks, so the page's
        // layout requests are watched here.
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
    // The area spans the full height and was created after the header, so it would otherwise lie
    // on top of it.
    m_header->raise();
    placePage();
}

bool DashboardPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::LayoutRequest)
        placePage();
    return QWidget::eventFilter(watched, event);
}

// Works in two passes, because the height can depend on the width. The first geometry, asked for
// with height 0, is used for its width only; the page's natural height at that width then gives
// the final one.
void DashboardPreview::placePage()
{
    // m_page is a QPointer, so this also covers a page that has been destroyed since.
    if (!m_page)
        return;
    const QRect slot = SetupPreview::pageGeometry(size(), 0);
    const int natural = m_page->hasHeightForWidth() ? m_page->heightForWidth(slot.width()) : m_page->sizeHint().height();
    m_page->setGeometry(SetupPreview::pageGeometry(size(), natural));
}

// One own app of the stand-in page: its icon and name on a card.
class PreviewAppRow final : public QWidget
{
public:
    explicit PreviewAppRow(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("previewApp"));
        auto *holder = new QVBoxLayout(this);
        holder->setContentsMargins(0, 0, 0, 0);
        auto *card = new FilledBox(RDColor::card, 1.0, 14, QMargins(18, 14, 18, 14), this);
        card->setOutline(RDColor::border, 1);
        holder->addWidget(card);
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        card->contentLayout()->addLayout(line);
        m_icon = new AppIconView(std::nullopt, 34, card);
        line->addWidget(m_icon);
        m_name = plainLabel(QString(), card, false);
        m_name->setFont(uiFont(13, QFont::DemiBold));
        setWidgetColour(m_name, QPalette::WindowText, RDColor::ink);
        line->addWidget(m_name, 1);
    }

    void setApp(const TrackedApp &app)
    {
        m_icon->setUrl(appIconUrl(app.iconUrl));
        m_name->setText(app.name);
    }

private:
    AppIconView *m_icon;
    QLabel *m_name;
};

AccountAppsPage::AccountAppsPage(MainStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_rows.setPlacer(boxPlacer(column));
    connect(&m_store, &MainStore::appsChanged, this, &AccountAppsPage::followApps);
    // The signal reports later changes only; this call shows the apps the store already holds.
    followApps();
}

void AccountAppsPage::followApps()
{
    DistinctKeys keys;
    for (const TrackedApp &app : m_store.ownApps()) {
        const QString key = keys.take(app.id);
        // setApp runs for each app on every pass, so a new name or icon reaches a row that already
        // exists.
        m_rows.ensure(key, [this] { return new PreviewAppRow(this); })->setApp(app);
    }
    // Runs after the loop, once the keys of all current apps are gathered, so the rows are matched
    // against the complete list.
    m_rows.reconcile(keys.list());
}

} // namespace velmora
