#include "CountriesFixture.h"
#include "Top10Fixture.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/top10/ColumnHeader.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Page.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QScrollArea>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::test;

namespace {

keywords::CountriesByApp twoCountryPayloads()
{
    QJsonObject second = countriesJson();
    second.insert(u"tracked"_s, QJsonArray { countryStatJson(u"de"_s, u"home"_s, 12, 9, 3, 1, 14), countryStatJson(u"at"_s, u"tracked"_s, 12, 4, 1, 0, 33) });
    second.remove(u"scan"_s);
    second.insert(u"pendingChecks"_s, 1);
    return { { u"a"_s, countriesPayload() }, { u"b"_s, countriesPayload(second) } };
}

void settleAndSave(QWidget &widget, const QString &name)
{
    widget.resize(1180, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(20);
    widget.resize(1180, widget.sizeHint().height());
    QTest::qWait(20);
    saveToGallery(widget, name);
}

} // namespace

class tst_KeywordsGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countries_data() { addAppearanceRows(); }

    void countries()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        for (int count : { 1, 2 }) {
            keywords::CountriesBody body(nullptr);
            const QList<TrackedApp> apps { countriesApp(u"a"_s), countriesApp(u"b"_s) };
            body.setApps(apps.mid(0, count));
            body.setPayloads(twoCountryPayloads());
            QTest::qWait(10);
            settleAndSave(body, QStringLiteral("countries-%1-app%2").arg(count).arg(suffix));
        }
    }

    void top10_data() { addAppearanceRows(); }

    void top10()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        top10::Top10Page page;
        page.setApps({ top10App(u"a"_s) });
        page.setData({ { u"a"_s, top10Payload() } }, { { u"a"_s, compareData() } });
        QTest::qWait(10);
        QCOMPARE(page.grids().size(), 1);
        page.grids().first()->togglePick(QStringLiteral("k1"));
        settleAndSave(page, QStringLiteral("top10-followed") + suffix);

        auto *header = page.grids().first()->findChildren<top10::ColumnHeader *>().last();
        header->click();
        QTRY_VERIFY(header->details());
        QTest::qWait(20);
        saveToGallery(*header->details(), QStringLiteral("top10-release-info") + suffix);
        header->details()->close();
    }
};

VELMORA_TEST_MAIN(tst_KeywordsGallery)
#include "tst_KeywordsGallery.moc"
