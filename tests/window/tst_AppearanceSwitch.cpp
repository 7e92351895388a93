#include "design/CacheBudgets.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "setup/SettingsPanel.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "window/AccountBar.h"
#include "window/LoopbackWindow.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray kOneApp = R"({"apps":[{"id":"a1","name":"Alpha","app_store_id":11,"country":"us","is_competitor":false}],
    "account":{"firstName":"Ann","email":"ann@example.com"}})";

// A card as pages build them: a kit heading, a standard label on the kit's colours, a field.
Card *pageCard(QWidget *parent)
{
    auto *card = new Card(16, 16, parent);
    card->setObjectName(QStringLiteral("pageCard"));
    card->setFixedSize(320, 120);
    card->contentLayout()->addWidget(new TextLabel(QStringLiteral("Downloads"), uiFont(15, QFont::DemiBold), RDColor::ink, card));
    auto *detail = new QLabel(QStringLiteral("The 30 days before"), card);
    setWidgetColour(detail, QPalette::WindowText, RDColor::secondary);
    card->contentLayout()->addWidget(detail);
    return card;
}

// The page behind the settings: one card, and a field whose text is the user's.
class CardPage final : public Page
{
public:
    CardPage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
        : Page(context, target, feed)
    {
        auto *column = new QVBoxLayout(this);
        column->addWidget(pageCard(this));
        field = new QLineEdit(this);
        column->addWidget(field);
        column->addStretch(1);
    }

    QLineEdit *field;
};

struct ShownWindow : LoopbackWindow
{
    ShownWindow()
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(kOneApp));
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        open([](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
            return new CardPage(context, target, feed);
        });
    }

    QWidget *sidebarHeader() const { return view->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarHeader")); }
};

// The settings panel on the window's state and store, open at a pane.
std::unique_ptr<SettingsLayer> openSettings(ShownWindow &window, SettingsPane pane)
{
    window.store->setSettingsPane(pane);
    auto layer = std::make_unique<SettingsLayer>(*window.state, *window.store, nullptr, 10, SettingsLayer::Actions {});
    layer->resize(760, 520);
    layer->show();
    return layer;
}

template<typename T = QWidget>
T *named(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QImage picture(QWidget *widget)
{
    return widget ? widget->grab().toImage() : QImage();
}

// The icon of the account menu's action of that name, as the menu draws it.
QImage menuIcon(const MainWindowView &view, const QString &action)
{
    const auto *bar = view.findChild<AccountBar *>();
    if (!bar || !bar->accountMenu())
        return {};
    const auto *item = bar->accountMenu()->findChild<QAction *>(action);
    return item ? item->icon().pixmap(QSize(14, 14)).toImage() : QImage();
}

} // namespace

// A live switch of the appearance repaints every open window in the new colours, exactly as the same
// widgets look when built in that appearance, and rebuilds nothing.
class TestAppearanceSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installDesignFonts();
        // The style's frames shared by colour, as the application draws them.
        installCacheBudgets();
    }
    void cleanup() { useAppearance(false); }

    void switchRestylesOpenWindowsInPlace_data()
    {
        QTest::addColumn<bool>("fromDark");
        QTest::newRow("light to dark") << false;
        QTest::newRow("dark to light") << true;
    }

    void switchRestylesOpenWindowsInPlace()
    {
        QFETCH(bool, fromDark);
        useAppearance(fromDark);
        ShownWindow shown;
        QVERIFY(shown.showAndLoad());
        QTRY_VERIFY(shown.view->page());
        QPointer<Page> page = shown.view->page();
        auto *field = static_cast<CardPage *>(page.data())->field;
        field->setText(QStringLiteral("typed"));
        auto settings = openSettings(shown, SettingsPane::Appearance);
        QTRY_VERIFY(named(settings.get(), QStringLiteral("pane_appearance")));
        const QImage headerBefore = picture(shown.sidebarHeader());
        const QPointer<QMenu> menuBefore = shown.view->findChild<AccountBar *>()->accountMenu();
        QVERIFY(menuBefore);

        // As the user does it: the Appearance pane's own choice.
        auto *choice = named<QAbstractButton>(settings.get(), fromDark ? QStringLiteral("light") : QStringLiteral("dark"));
        QVERIFY(choice);
        choice->click();
        QCOMPARE(isDarkAppearance(), !fromDark);

        ShownWindow fresh;
        QVERIFY(fresh.showAndLoad());
        QTRY_VERIFY(fresh.view->page());
        auto freshSettings = openSettings(fresh, SettingsPane::Appearance);
        QTRY_VERIFY(named(freshSettings.get(), QStringLiteral("pane_appearance")));

        for (const QString &name : {QStringLiteral("pane_appearance"), QStringLiteral("pane_account"), QStringLiteral("paneTitle")})
            QTRY_COMPARE(picture(named(settings.get(), name)), picture(named(freshSettings.get(), name)));
        QTRY_COMPARE(picture(shown.sidebarHeader()), picture(fresh.sidebarHeader()));
        QVERIFY(picture(shown.sidebarHeader()) != headerBefore);
        // The account bar's symbols follow too: the sync symbol beside the account, and the icons of the
        // account menu made before the switch.
        QCOMPARE(shown.view->findChild<AccountBar *>()->accountMenu(), menuBefore.data());
        QTRY_COMPARE(picture(shown.view->findChild<AccountBar *>()), picture(fresh.view->findChild<AccountBar *>()));
        for (const QString &action : {QStringLiteral("openInBrowser"), QStringLiteral("openSettings")}) {
            QVERIFY(!menuIcon(*shown.view, action).isNull());
            QCOMPARE(menuIcon(*shown.view, action), menuIcon(*fresh.view, action));
        }
        QTRY_COMPARE(picture(named(shown.view.get(), QStringLiteral("pageCard"))),
                     picture(named(fresh.view.get(), QStringLiteral("pageCard"))));

        const QString suffix = fromDark ? QStringLiteral("-light") : QStringLiteral("-dark");
        saveToGallery(*settings, QStringLiteral("switched-settings") + suffix);
        saveToGallery(*shown.view, QStringLiteral("switched-window") + suffix);

        // The page behind is the one the user had, with what was typed in it, also once the window has
        // rendered again (shown again after the sheet).
        shown.view->hide();
        shown.view->show();
        QCOMPARE(shown.view->page(), page.data());
        QVERIFY(page);
        QCOMPARE(field->text(), QStringLiteral("typed"));
    }
};

VELMORA_TEST_MAIN(TestAppearanceSwitch)
#include "tst_AppearanceSwitch.moc"
