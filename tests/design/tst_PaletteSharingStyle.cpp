// Qt's own test hook: declares QPixmapCache::totalUsed(), what the cache holds in MB, rounded up.
#define Q_TEST_QPIXMAPCACHE

#include "design/Appearance.h"
#include "design/PaletteSharingStyle.h"
#include "design/WidgetColours.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QImage>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace velmora;

namespace tst_palettesharingstyle {

using MakeControl = std::function<QWidget *()>;

// A control the style draws from a cached frame, given a text colour of its own as the kit gives it.
MakeControl control(const QString &kind)
{
    return [kind]() -> QWidget * {
        QWidget *made = nullptr;
        if (kind == u"push button") {
            made = new QPushButton(QStringLiteral("Export"));
        } else if (kind == u"tool button") {
            made = new QToolButton;
            static_cast<QToolButton *>(made)->setText(QStringLiteral("Filter"));
        } else {
            auto *combo = new QComboBox;
            combo->addItems({QStringLiteral("Last 30 days"), QStringLiteral("Last 90 days")});
            made = combo;
        }
        setWidgetColour(made, QPalette::ButtonText, RDColor::accent);
        made->setFixedSize(320, 48);
        return made;
    };
}

// A page's worth of controls, drawn once as a visit draws them and then retired.
void visitPage(const MakeControl &make)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    for (int i = 0; i < 24; ++i)
        layout->addWidget(make());
    page.resize(page.sizeHint());
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    page.render(&image);
}

QImage drawn(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

} // namespace tst_palettesharingstyle

class TestPaletteSharingStyle final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppearanceManager::instance().setChoice(AppAppearance::light);
        installPaletteSharingStyle();
    }
    void init() { QPixmapCache::clear(); }
    void cleanup() { AppearanceManager::instance().setChoice(AppAppearance::light); }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("push button") << QStringLiteral("push button");
        QTest::newRow("tool button") << QStringLiteral("tool button");
        QTest::newRow("combo box") << QStringLiteral("combo box");
    }

    // Every widget holds a palette of its own cache key, the key the style files its frames under; a page
    // visited again must find the frames the first visit drew instead of adding a set for each widget.
    void revisitedPagesAddNoFrames_data() { kinds_data(); }
    void revisitedPagesAddNoFrames()
    {
        QFETCH(QString, kind);
        const auto make = tst_palettesharingstyle::control(kind);
        tst_palettesharingstyle::visitPage(make);
        const int afterFirst = QPixmapCache::totalUsed();
        QVERIFY(afterFirst > 0);
        for (int visit = 0; visit < 4; ++visit)
            tst_palettesharingstyle::visitPage(make);
        QCOMPARE(QPixmapCache::totalUsed(), afterFirst);
    }

    // Shared frames must still be the widget's own look: drawn as the base style draws it, and after a
    // switch of appearance in the new colours rather than the frames cached in the old ones.
    void drawsEachAppearanceAsTheBaseStyle_data() { kinds_data(); }
    void drawsEachAppearanceAsTheBaseStyle()
    {
        QFETCH(QString, kind);
        const auto make = tst_palettesharingstyle::control(kind);
        const auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(style);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        const std::unique_ptr<QWidget> shared(make());
        const std::unique_ptr<QWidget> reference(make());
        reference->setStyle(plain.get());

        const QImage light = tst_palettesharingstyle::drawn(*shared);
        QCOMPARE(light, tst_palettesharingstyle::drawn(*reference));
        AppearanceManager::instance().setChoice(AppAppearance::dark);
        const QImage dark = tst_palettesharingstyle::drawn(*shared);
        QVERIFY(dark != light);
        QCOMPARE(dark, tst_palettesharingstyle::drawn(*reference));
    }

    // Palettes share one key exactly when every brush in every group is the same.
    void sharesOnlyEqualColours_data()
    {
        QTest::addColumn<QPalette>("other");
        QTest::addColumn<bool>("sameKey");
        QPalette base = dashboardPalette(false);
        base.setColor(QPalette::ButtonText, Qt::darkBlue);
        QPalette copy = dashboardPalette(false); // equal colours, a key of its own
        copy.setColor(QPalette::ButtonText, Qt::darkBlue);
        QTest::newRow("equal colours") << copy << true;
        QPalette text = base;
        text.setColor(QPalette::ButtonText, Qt::darkRed);
        QTest::newRow("another text colour") << text << false;
        QPalette disabled = base;
        disabled.setColor(QPalette::Disabled, QPalette::Button, Qt::gray);
        QTest::newRow("another disabled colour") << disabled << false;
        QTest::newRow("the other appearance") << dashboardPalette(true) << false;
    }
    void sharesOnlyEqualColours()
    {
        QFETCH(QPalette, other);
        QFETCH(bool, sameKey);
        QPalette base = dashboardPalette(false);
        base.setColor(QPalette::ButtonText, Qt::darkBlue);
        QVERIFY(base.cacheKey() != other.cacheKey());
        const PaletteSharingStyle style(QStringLiteral("Fusion"));
        other.setCurrentColorGroup(QPalette::Inactive);
        const QPalette first = style.shared(base);
        const QPalette second = style.shared(other);
        QCOMPARE(first.cacheKey() == second.cacheKey(), sameKey);
        QCOMPARE(second.currentColorGroup(), QPalette::Inactive);
        QVERIFY(second == other);
    }
};

VELMORA_TEST_MAIN(TestPaletteSharingStyle)
#include "tst_PaletteSharingStyle.moc"
