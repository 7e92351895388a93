#include "CountriesFixture.h"
#include "design/AppViews.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/keywords/CountriesSection.h"
#include "pages/keywords/CountryGridCard.h"
#include "pages/keywords/StatTable.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using namespace velmora::test;

namespace {

const QByteArray kCountriesActions = "/api/v1/mac/actions";

QByteArray countriesPath(const QString &appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId.toUtf8() + QByteArray("/countries");
}

QJsonObject homeOnly()
{
    QJsonObject json = countriesJson();
    json.insert(u"tracked"_s, QJsonArray { countryStatJson(u"us"_s, u"home"_s, 5, 2, 1, 0, 30) });
    json.remove(u"scan"_s);
    json.remove(u"nextScanAt"_s);
    json.insert(u"pendingChecks"_s, 3);
    json.remove(u"headline"_s);
    return json;
}

struct CountriesFixture
{
    FakeServer service;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<CountriesSection> page;
    QStringList confirmed;
    bool confirmAnswer = true;

    CountriesFixture()
    {
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        service.on("GET", countriesPath(u"a"_s), FakeReply::json(QJsonDocument(countriesJson()).toJson()));
        service.on("GET", countriesPath(u"b"_s), FakeReply::json(QJsonDocument(homeOnly()).toJson()));
        store = makeTestStore(service.url(), data.path());
    }

    CountriesSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context;
        context.store = store.get();
        PageTarget target;
        target.section = AppSection::countries;
        target.apps = apps;
        target.allApps = apps.size() > 1;
        PageFeed feed;
        feed.ownApps = apps;
        page.reset(static_cast<CountriesSection *>(makePage(context, target, feed)));
        page->body()->confirm = [this](QWidget *, const QString &title) {
            confirmed.append(title);
            return confirmAnswer;
        };
        page->resize(1200, 1600);
        page->show();
        return *page;
    }

    bool loaded() const { return page->loader()->state() == RemoteLoader::State::Content && page->findChild<StatTable *>(); }

    QStringList texts() const
    {
        QStringList out;
        for (const TextLabel *label : page->findChildren<TextLabel *>()) {
            if (label->isVisibleTo(page.get()))
                out.append(label->text());
        }
        return out;
    }

    QList<QJsonObject> actionsSent() const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : service.requests("POST", kCountriesActions))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    QPushButton *button(const QString &name) const
    {
        for (QPushButton *b : page->findChildren<QPushButton *>(name)) {
            if (b->isVisibleTo(page.get()))
                return b;
        }
        return nullptr;
    }
};

} // namespace

class tst_CountriesSection : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void oneAppShowsEverything()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        const QStringList texts = f.texts();
        QVERIFY(texts.contains(u"3 countries"_s));
        QVERIFY(texts.contains(u"Strongest at home."_s));
        QVERIFY(texts.contains(u"2 checks running"_s));
        QVERIFY(texts.contains(u"Scanned Feb 28, 10 searches"_s));
        QVERIFY(texts.contains(u"Baseline"_s) && texts.contains(u"Checking…"_s) && texts.contains(u"Home"_s));
        QVERIFY(!f.page->findChild<AppFilterChips *>());
        QVERIFY(f.button(u"addCountry"_s)->isEnabled());
        QCOMPARE(f.button(u"scanButton"_s)->text(), QStringLiteral("Scan again"));
        QVERIFY(f.page->findChild<CountryGridCard *>());
        // The tracked table in tracked-row order, home first.
        QCOMPARE(f.page->findChild<StatTable *>()->rows().first().id(), QStringLiteral("a|us"));
    }

    void twoAppsAndTheFilter()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s), countriesApp(u"b"_s) });
        QTRY_VERIFY(f.loaded());
        QVERIFY(f.texts().contains(u"Top 10 somewhere in 2 of them across 2 apps"_s));
        QVERIFY(f.texts().contains(u"5 checks running"_s));
        QVERIFY(!f.button(u"addCountry"_s));
        auto *chips = f.page->findChild<AppFilterChips *>();
        QVERIFY(chips);
        chips->setPicked(QStringLiteral("b"));
        emit chips->pickedChanged(QStringLiteral("b"));
        QTRY_COMPARE(f.page->body()->filter(), std::optional<QString>(u"b"_s));
        QTRY_VERIFY(f.button(u"addCountry"_s));
        const QStringList texts = f.texts();
        // The figures still count both apps; the grid needs more than a home country.
        QVERIFY(texts.contains(u"3 countries"_s));
        QVERIFY(texts.contains(u"No scan yet"_s));
        QVERIFY(texts.contains(u"3 checks running"_s));
        QVERIFY(!f.page->findChild<CountryGridCard *>());
        QCOMPARE(f.button(u"scanButton"_s)->text(), QStringLiteral("Scan countries"));
    }

    void competitorCannotAddOrScan()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s, true) });
        QTRY_VERIFY(f.loaded());
        QVERIFY(!f.button(u"addCountry"_s)->isEnabled());
        QVERIFY(!f.button(u"scanButton"_s)->isEnabled());
    }

    void removeAsksFirst()
    {
        CountriesFixture f;
        f.service.on("POST", kCountriesActions, FakeReply::json(R"({"data":null})"));
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        auto *remove = f.page->findChild<QToolButton *>(u"remove:a|gb"_s);
        QVERIFY(remove);
        f.confirmAnswer = false;
        remove->click();
        QTRY_COMPARE(f.confirmed, QStringList { u"Stop tracking GB land?"_s });
        QTest::qWait(50);
        QVERIFY(f.actionsSent().isEmpty());

        f.confirmAnswer = true;
        f.page->findChild<QToolButton *>(u"remove:a|gb"_s)->click();
        QTRY_COMPARE(f.actionsSent().size(), 1);
        const QJsonObject sent = f.actionsSent().first();
        QCOMPARE(sent.value(u"action"_s).toString(), QStringLiteral("removeCountry"));
        QCOMPARE(sent.value(u"appId"_s).toString(), QStringLiteral("a"));
        QCOMPARE(sent.value(u"args"_s).toObject().value(u"country"_s).toString(), QStringLiteral("gb"));
        QTRY_VERIFY(!f.page->body()->busy());
        QVERIFY(!f.page->body()->error());
    }

    void addFromTheMenuAndAFailure()
    {
        CountriesFixture f;
        f.service.on("POST", kCountriesActions, FakeReply::json(R"({"error":"You track enough countries."})", 409));
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        QMenu *menu = f.button(u"addCountry"_s)->menu();
        QAction *canada = nullptr;
        for (QAction *item : menu->actions()) {
            QVERIFY(item->data().toString() != QStringLiteral("gb"));
            if (item->data().toString() == QStringLiteral("ca"))
                canada = item;
        }
        QVERIFY(canada);
        canada->trigger();
        QTRY_VERIFY(f.page->body()->error().has_value());
        QCOMPARE(f.actionsSent().first().value(u"args"_s).toObject().value(u"country"_s).toString(), QStringLiteral("ca"));
        QTRY_VERIFY(f.texts().contains(u"You track enough countries."_s));
        QVERIFY(!f.page->body()->busy());
        QVERIFY(f.button(u"addCountry"_s)->isEnabled());
    }
};

VELMORA_TEST_MAIN(tst_CountriesSection)
#include "tst_CountriesSection.moc"
