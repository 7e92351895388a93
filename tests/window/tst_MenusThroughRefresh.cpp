#include "design/MenuPicker.h"
#include "pages/rankings/RankingsHeader.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "support/TestMain.h"
#include "window/WindowToolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// One menu a block keeps for the user and a refresh of the block, fed the way its page feeds it.
struct RefreshedMenu
{
    std::function<void()> open;
    std::function<QWidget *()> popup; // what is up now
    std::function<void(bool changed)> refresh;
    // What the open menu offers: how many entries, and which one is checked (-1 none).
    std::function<std::pair<int, int>()> shape;
    // A part of the block that a refresh must feed in place, if any.
    std::function<QWidget *()> kept = [] { return nullptr; };
};

std::pair<int, int> menuShape(const QMenu *menu)
{
    int count = 0;
    int checked = -1;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->isChecked())
            checked = count;
        ++count;
    }
    return { count, checked };
}

rankings::RankingsData::Competitor rival(const char *id, const char *name)
{
    return { QString::fromLatin1(id), QString::fromLatin1(name), std::nullopt };
}

RefreshedMenu competitorPicker(QWidget &window)
{
    auto *header = new rankings::RankingsHeader(nullptr, {}, &window);
    rankings::RankingsHeader::Input input;
    input.competitors = { rival("r1", "Habitica"), rival("r2", "Streaks") };
    input.compareId = u"r2"_s;
    header->setInput(input);
    const auto picker = [header] { return header->findChild<MenuPicker *>(u"competitorPicker"_s); };
    return {
        [picker] { picker()->click(); },
        [] { return QApplication::activePopupWidget(); },
        [header, input](bool changed) mutable {
            if (changed)
                input.competitors.append(rival("r3", "Loop"));
            header->setInput(input);
        },
        [picker] { return menuShape(picker()->menu()); },
        picker,
    };
}

RefreshedMenu countryMenu(QWidget &window)
{
    auto *toolbar = new WindowToolbar([](const QString &) { }, [] { }, &window);
    toolbar->setCountry(ToolbarCountry { u"gb"_s, { u"us"_s, u"gb"_s }, [](const QString &) { } });
    return {
        [toolbar] { toolbar->countryButton()->click(); },
        [] { return QApplication::activePopupWidget(); },
        [toolbar](bool changed) {
            // The window clears the country while it makes the page again; the page then publishes
            // its codes anew, with a handler of its own.
            toolbar->setCountry(std::nullopt);
            const QStringList codes = changed ? QStringList { u"us"_s, u"gb"_s, u"fr"_s } : QStringList { u"us"_s, u"gb"_s };
            toolbar->setCountry(ToolbarCountry { changed ? u"fr"_s : u"gb"_s, codes, [](const QString &) { } });
        },
        [toolbar] { return menuShape(toolbar->countryMenu()); },
    };
}

search::SuggestionsPayload suggestions(bool changed)
{
    search::SuggestionsPayload payload;
    payload.home = u"us"_s;
    payload.countries = { u"us"_s, u"gb"_s };
    payload.limit = 10;
    search::SuggestionsPayload::Report report;
    report.id = u"w1"_s;
    report.prefix = u"habit"_s;
    report.country = u"us"_s;
    report.checkedAt = u"2026-03-05T08:00:00Z"_s;
    report.lines = { { u"habit tracker"_s, 1, QString(), 0, true } };
    report.changed = changed;
    payload.reports = { report };
    if (changed)
        payload.countries.append(u"fr"_s);
    return payload;
}

RefreshedMenu suggestionsCountries(QWidget &window)
{
    TrackedApp app;
    app.id = u"a1"_s;
    app.name = u"Focus"_s;
    app.country = u"us"_s;
    auto *card = new search::SearchSuggestionsCard(app, true, nullptr, &window);
    card->present(suggestions(false));
    card->resize(900, 400);
    const auto picker = [card] { return card->findChild<QComboBox *>(u"countryPicker"_s); };
    return {
        [picker] { picker()->showPopup(); },
        [picker]() -> QWidget * {
            QWidget *list = picker()->view()->window();
            return list->isVisible() ? list : nullptr;
        },
        [card, app](bool changed) mutable {
            // A sync brings the app again with more of its record, and the answer again.
            app.rivalReason = u"Same searches"_s;
            card->setApp(app);
            card->present(suggestions(changed));
        },
        [picker] { return std::pair { picker()->count(), picker()->currentIndex() }; },
        [card] { return card->findChild<QWidget *>(u"suggestionsHeader"_s); },
    };
}

} // namespace

// A refresh that reaches a block with an open menu keeps that menu open: the same menu, with the same
// entries when the refresh changed none of them, and with the new ones in place when it did.
class tst_MenusThroughRefresh : public QObject
{
    Q_OBJECT

private slots:
    void anOpenMenuStaysOpen_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("entriesAfter");
        QTest::addColumn<int>("checkedAfter");
        // The picker lists "Just you" before the competitors.
        QTest::newRow("competitor picker, same list") << u"competitors"_s << false << 3 << 2;
        QTest::newRow("competitor picker, one more") << u"competitors"_s << true << 4 << 2;
        QTest::newRow("country menu, page made again") << u"countries"_s << false << 2 << 1;
        QTest::newRow("country menu, more codes and another pick") << u"countries"_s << true << 3 << 2;
        QTest::newRow("suggestions, same answer") << u"suggestions"_s << false << 2 << 0;
        QTest::newRow("suggestions, a change and one more country") << u"suggestions"_s << true << 3 << 0;
    }
    void anOpenMenuStaysOpen()
    {
        QFETCH(QString, menu);
        QFETCH(bool, changed);
        QFETCH(int, entriesAfter);
        QFETCH(int, checkedAfter);
        QWidget window;
        window.resize(1000, 500);
        const RefreshedMenu block = menu == u"competitors" ? competitorPicker(window)
            : menu == u"countries"                       ? countryMenu(window)
                                                         : suggestionsCountries(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPointer<QWidget> part = block.kept();
        const bool hasPart = part;
        block.open();
        const QPointer<QWidget> popup = block.popup();
        QVERIFY(popup);

        block.refresh(changed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(block.popup(), popup.data());
        QCOMPARE(block.shape(), std::pair(entriesAfter, checkedAfter));
        QCOMPARE(bool(part), hasPart);
        if (part)
            QCOMPARE(block.kept(), part.data());
    }
};

VELMORA_TEST_MAIN(tst_MenusThroughRefresh)
#include "tst_MenusThroughRefresh.moc"
