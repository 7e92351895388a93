/*
 * Drives the recommendations page through its widgets, from a single copy line up to the page that
 * makePage builds against a fake server. Tests of the whole page register the server's replies
 * first, then make the page and wait for its content, because loading is asynchronous. A large
 * share of the tests feed new data to widgets that are already shown, flush the deferred deletes
 * and then look at pointers, focus and selection to see what survived. Angles are followed across
 * such feeds by key, "lead:" with the phrase or "keep", not by position.
 */
#include "design/AdaptiveGridLayout.h"
#include "design/Buttons.h"
#include "design/ChunkedColumn.h"
#include "design/DataSourcesFooter.h"
#include "design/InsightCard.h"
#include "design/MarkupLabel.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/recommendations/CopyLine.h"
#include "pages/recommendations/DraftPanel.h"
#include "pages/recommendations/FieldChange.h"
#include "pages/recommendations/ListingAllApps.h"
#include "pages/recommendations/ListingBlocks.h"
#include "pages/recommendations/ListingChangeBody.h"
#include "pages/recommendations/OptionCard.h"
#include "pages/recommendations/RecommendationsContent.h"
#include "pages/recommendations/RecommendationsSection.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/SmallViews.h"
#include "store/RemoteLoader.h"
#include "RecommendationsFixture.h"
#include "RecommendationsStore.h"
#include "support/FedBlock.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTest>

using namespace velmora;
using namespace velmora::recommendations;
using namespace velmora::test;

namespace {

// Puts the outcome under a data key, the envelope in which the page expects the answer to an
// action.
QByteArray actionReply(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

// Starting from a QByteArray makes each plus a join; two bare character pointers could not be
// added.
QByteArray sectionPath(const char *appId, const char *view)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/" + view;
}

QStringList sectionTexts(const QWidget *root)
{
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        // Asks whether the label would show once the root does, so hidden labels are left out even
        // while the root itself is not on screen.
        if (label->isVisibleTo(root))
            texts << label->text();
    }
    return texts;
}

QString headlineOf(const RecommendationsContent &content)
{
    // Needs a main card to be there. A card without a headline gives an empty string, which then
    // fails the comparison in the caller.
    auto *headline = content.mainCard()->findChild<TextLabel *>(QStringLiteral("changeHeadline"));
    return headline ? headline->text() : QString();
}

// The payload is taken by value, so the caller's object stays as it was. The edit may change the
// array or assign a whole new one, as it is written back afterwards.
QJsonObject withAngles(QJsonObject payload, const std::function<void(QJsonArray &)> &edit)
{
    QJsonArray angles = payload.value(QStringLiteral("angles")).toArray();
    edit(angles);
    payload.insert(QStringLiteral("angles"), angles);
    return payload;
}

RecommendationsPayload decodedPayload(const QJsonObject &object)
{
    auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(object));
    // A payload that does not decode comes back default-built, with no angles, so it is the
    // caller's own checks that notice.
    return payload ? *payload : RecommendationsPayload{};
}

QStringList optionCardsIn(const QStringList &paths)
{
    // The pattern is tied to the end of the path, so a card counts once and the widgets inside it,
    // whose paths go on after the card's name, do not count.
    return paths.filter(QRegularExpression(QStringLiteral("OptionCard#optionCard$")));
}

OptionCard *optionCardNamed(const RecommendationsContent &content, const QString &name)
{
    // A card carries its angle's name as its accessible name. The first match wins, and null means
    // that no card has the name.
    for (OptionCard *card : content.optionCards()) {
        if (card->accessibleName() == name)
            return card;
    }
    return nullptr;
}

// How the second payload differs from the first, around the second angle ("routine planner").
enum class Change { reorderedWithANewAngle, pickedAngleRenamed, pickedAngleLeft };

QJsonObject changed(Change change)
{
    return withAngles(recommendationsFixture(), [change](QJsonArray &angles) {
        switch (change) {
        case Change::reorderedWithANewAngle: {
            // Copies the second angle but gives it a phrase of its own, so its key becomes
            // "lead:sleep log". With the old phrase it would share the key of the picked angle.
            QJsonObject added = angles.at(1).toObject();
            added.insert(QStringLiteral("phrase"), QStringLiteral("sleep log"));
            added.insert(QStringLiteral("name"), QStringLiteral("Lead with sleep"));
            // The picked angle moves from index 1 to index 2 and the new one takes the front, so a
            // pick remembered by position would land on another angle.
            angles = QJsonArray{added, angles.at(2), angles.at(1), angles.at(0)};
            break;
        }
        case Change::pickedAngleRenamed: {
            QJsonObject renamed = angles.at(1).toObject();
            // Only the name changes. The phrase, and with it the key, stays, so this is still the
            // same angle.
            renamed.insert(QStringLiteral("name"), QStringLiteral("Subtitle for routines"));
            angles.replace(1, renamed);
            break;
        }
        case Change::pickedAngleLeft:
            angles.removeAt(1);
            break;
        }
    });
}

// A fake store together with the page built on it. The page is a member here and the store belongs
// to the base, so the page is destroyed first, while the store it uses still exists.
struct SectionFake : RecommendationsStore
{
    std::unique_ptr<Page> page;
    QList<std::pair<AppSection, QString>> opened;

    // Replies have to be registered before this call, as making and showing the page sets its
    // loading going. Each call replaces the page of the one before.
    RecommendationsSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context;
        context.store = store.get();
        // Records what the page asks to open instead of opening it; a missing id is kept as an
        // empty string.
        context.openPage = [this](AppSection section, const std::optional<QString> &id) { opened.append({section, id.value_or(QString())}); };
        PageTarget target;
        target.section = AppSection::recommendations;
        target.apps = apps;
        // More than one app selects the view with a card for each app; a single app gets the
        // content view.
        target.allApps = apps.size() > 1;
        page.reset(makePage(context, target, PageFeed{}));
        page->resize(1100, 900);
        page->show();
        // The cast is unchecked and relies on makePage giving a RecommendationsSection for this
        // target.
        return *static_cast<RecommendationsSection *>(page.get());
    }
    RecommendationsSection &section() const { return *static_cast<RecommendationsSection *>(page.get()); }
    // Turns true only once the remote has its content, so tests wait on it before they touch
    // content() or allApps(). Needs make() to have run.
    bool shown() const { return section().remote()->state() == RemoteLoader::State::Content; }
    int metadataRequests(const char *appId) const { return service.server().count("GET", sectionPath(appId, "metadata")); }
};

// The recommended angle of the fixture with its scores, as the main card takes it.
ListingMainCard::Input mainCardInput()
{
    const RecommendationsPayload payload = decodedPayload(recommendationsFixture());
    // first() needs at least one angle, so the fixture has to decode. Missing scores become an
    // empty set.
    return {payload.angles.first(), payload.scores.value_or(SearchScores{})};
}

// The pointer leads into the input's own list, so the caller can edit the suggestion in place.
// Iterating the non-const list detaches it from any copy that shares it, so editing b leaves the a
// it was copied from unchanged. The pointer holds only until the list changes.
RecommendationsPayload::FieldSuggestion *fieldNamed(ListingMainCard::Input &input, const QString &field)
{
    for (RecommendationsPayload::FieldSuggestion &suggestion : input.angle.fields) {
        if (suggestion.field == field)
            return &suggestion;
    }
    return nullptr;
}

FieldChange *fieldChangeFor(const ListingMainCard &card, const QString &label)
{
    for (FieldChange *change : card.body()->fieldChanges()) {
        // The field's label is taken from the end of the copy button's tooltip, as in "Copy the
        // new App Name".
        if (change->copyButton()->toolTip().endsWith(label))
            return change;
    }
    return nullptr;
}

} // namespace

class tst_RecommendationsSection final : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare texts with dates such as "Dec 16", so the locale is fixed before each of
    // them.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countsAndCopies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("over");
        QTest::newRow("26 of 30") << QStringLiteral("Habitly: Daily Habit Goals") << QStringLiteral("26/30") << false;
        QTest::newRow("31 of 30, copied whole") << QStringLiteral("Habitly: Daily Habit Goals Plus") << QStringLiteral("31/30") << true;
        // Counting goes by characters as the reader sees them. "Tides " gives 6 and each flag 1,
        // making 8, although the four code points of the two flags take 8 UTF-16 units and the
        // string is 14 long.
        QTest::newRow("flags count one each") << QStringLiteral("Tides \U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7") << QStringLiteral("8/30") << false;
        // The accent is a code point of its own joined to the e, so the string is 9 long and
        // counts as 8.
        QTest::newRow("a combining accent counts once") << QStringLiteral("Cafe\u0301 Log") << QStringLiteral("8/30") << false;
    }

    void countsAndCopies()
    {
        QFETCH(QString, text);
        QFETCH(QString, count);
        QFETCH(bool, over);
        CopyLine line(text, 30, true);
        QCOMPARE(line.count()->text(), count);
        QCOMPARE(line.isOver(), over);
        QCOMPARE(line.count()->colour(), over ? BrandColor::red : RDColor::secondary);
        // Copies the text unshortened even when it is over the limit, so the 31 characters of the
        // second row all reach the clipboard.
        line.copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(line.isCopied());
        // The copied state ends by itself after a moment, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!line.isCopied(), 3000);

        // A field box counts as the copy line does but shows it in its own colours: bad when over
        // the limit, muted otherwise. No current text is given here, which is why the live side
        // says that it is not set.
        RecommendationsPayload::FieldSuggestion field;
        field.field = QStringLiteral("title");
        field.limit = 30;
        field.suggested = text;
        FieldChange change(field, true);
        QCOMPARE(change.count()->text(), count);
        QCOMPARE(change.count()->colour(), over ? RDColor::bad : RDColor::muted);
        QCOMPARE(change.copyButton()->toolTip(), QStringLiteral("Copy the new App Name"));
        QVERIFY(change.nowText()->text().contains(QStringLiteral("Not set")));
    }

    // The live and new texts read as the field's words run on, the removed words marked red and struck
    // and the added ones green, each mark over its own word whatever stands before it.
    void fieldWordsAreMarked_data()
    {
        using Mark = SelectableText::Mark;
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QList<Mark>>("nowMarks");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QList<Mark>>("nextMarks");
        const DynamicColor bad = RDColor::bad;
        const DynamicColor good = RDColor::good;
        // A mark is a start, a length, two colours and whether it is struck out. In "Notes for the
        // outdoors" the dropped words start at 6, 10 and 14. "Notes" occurs in both texts and
        // stays unmarked, although it has moved to second place.
        QTest::newRow("words dropped and one added")
            << QStringLiteral("subtitle") << QStringLiteral("Notes for the outdoors") << QStringLiteral("Hiking Notes")
            << QStringLiteral("Notes for the outdoors")
            << QList<Mark>{{6, 3, bad, bad.withAlpha(0.12), true}, {10, 3, bad, bad.withAlpha(0.12), true}, {14, 8, bad, bad.withAlpha(0.12), true}}
            << QStringLiteral("Hiking Notes") << QList<Mark>{{0, 6, good, good.withAlpha(0.12), false}};
        // The live keywords have no space after the comma but are shown with one, so "notes"
        // starts at 9 and not at 8. The new text has its space already and does not get a second.
        QTest::newRow("keywords run on after commas")
            << QStringLiteral("keywords") << QStringLiteral("offline,notes") << QStringLiteral("offline, nature")
            << QStringLiteral("offline, notes") << QList<Mark>{{9, 5, bad, bad.withAlpha(0.12), true}}
            << QStringLiteral("offline, nature") << QList<Mark>{{9, 6, good, good.withAlpha(0.12), false}};
        // The carriage return and line feed together show as one space. The live text still counts
        // as a single word, so one mark covers all 9 characters and neither "Trail" nor "Log" in
        // the new text matches it.
        QTest::newRow("a line break in a word reads as a space")
            << QStringLiteral("title") << QStringLiteral("Trail\r\nLog") << QStringLiteral("Trail Log")
            << QStringLiteral("Trail Log") << QList<Mark>{{0, 9, bad, bad.withAlpha(0.12), true}}
            << QStringLiteral("Trail Log") << QList<Mark>{{0, 5, good, good.withAlpha(0.12), false}, {6, 3, good, good.withAlpha(0.12), false}};
    }

    void fieldWordsAreMarked()
    {
        QFETCH(QString, field);
        QFETCH(QString, current);
        QFETCH(QString, suggested);
        QFETCH(QString, now);
        QFETCH(QList<SelectableText::Mark>, nowMarks);
        QFETCH(QString, next);
        QFETCH(QList<SelectableText::Mark>, nextMarks);
        // No list of words is given, so the marks have to come from comparing the current text
        // with the suggested one.
        RecommendationsPayload::FieldSuggestion suggestion;
        suggestion.field = field;
        suggestion.limit = 100;
        suggestion.current = current;
        suggestion.suggested = suggested;
        FieldChange change(suggestion, false);
        QCOMPARE(change.nowText()->text(), now);
        QVERIFY(change.nowText()->marks() == nowMarks);
        QCOMPARE(change.newText()->text(), next);
        QVERIFY(change.newText()->marks() == nextMarks);
    }

    void emptyCopyLine()
    {
        // The dash only fills the place of the missing text: the count stays at 0, and the button
        // is disabled so that a click cannot put an empty text on the clipboard.
        CopyLine line(QString(), 100, false);
        QCOMPARE(line.textBox()->text(), QStringLiteral("\u2013"));
        QCOMPARE(line.count()->text(), QStringLiteral("0/100"));
        QVERIFY(!line.copyButton()->isEnabled());
    }

    // The shown angle's own content changes: the main card keeps each field's widgets, so the copy
    // button the user focused is the same button, still focused, beside the new suggestion. A field
    // that stops changing takes only its own row away.
    void mainCardKeepsTheFocusedCopyButton_data()
    {
        QTest::addColumn<QString>("field");     // whose suggestion is reworded
        QTest::addColumn<QString>("suggested"); // to this
        QTest::addColumn<QString>("count");     // the focused row's count after
        QTest::addColumn<QStringList>("gone");  // field rows that go
        // The new title is 34 characters long, 12 more than the "Habitly: Habit Tracker" it
        // replaces, so the kept row goes from 22/30 to over its limit.
        QTest::newRow("the focused field reworded") << QStringLiteral("title") << QStringLiteral("Habitly: Habit Tracker Pro Edition")
                                                    << QStringLiteral("34/30") << QStringList();
        QTest::newRow("another field reworded") << QStringLiteral("keywords") << QStringLiteral("habit, streaks")
                                                << QStringLiteral("22/30") << QStringList();
        // The suggestion now equals the live text, so there is nothing left to change and the row
        // goes.
        QTest::newRow("another field back to its live text")
            << QStringLiteral("keywords") << QStringLiteral("habits,daily,planner") << QStringLiteral("22/30")
            << QStringList{QStringLiteral("Keywords field")};
    }

    void mainCardKeepsTheFocusedCopyButton()
    {
        QFETCH(QString, field);
        QFETCH(QString, suggested);
        QFETCH(QString, count);
        QFETCH(QStringList, gone);
        const ListingMainCard::Input a = mainCardInput();
        // A copy that then differs in one suggestion, so whatever the card does on the second feed
        // is due to that field.
        ListingMainCard::Input b = a;
        fieldNamed(b, field)->suggested = suggested;

        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *card = new ListingMainCard(a, &window);
        column->addWidget(card);
        window.resize(700, 900);
        window.show();
        // A widget counts as the application's focus widget only in the active window, so the
        // focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A QPointer turns null when its widget is deleted, so it can still be asked after the
        // feed whether the widget is there.
        const QPointer<FieldChange> title = fieldChangeFor(*card, QStringLiteral("App Name"));
        QVERIFY(title);
        const QPointer<QToolButton> copy = title->copyButton();
        copy->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), copy.data());
        QCOMPARE(title->count()->text(), QStringLiteral("22/30"));
        const QStringList labels = {QStringLiteral("App Name"), QStringLiteral("Keywords field")};
        QList<QPointer<FieldChange>> before;
        for (const QString &label : labels)
            before.append(fieldChangeFor(*card, label));
        // Both rows have to exist at the start, or a row reported as gone later would prove
        // nothing.
        QVERIFY(!before.contains(nullptr));

        card->setInput(b);
        // Rows that are dropped through deleteLater go only when these events are delivered.
        // Sending them now settles which pointers are null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(copy.data(), title->copyButton());
        QCOMPARE(QApplication::focusWidget(), copy.data());
        QCOMPARE(title->count()->text(), count);
        if (field == QStringLiteral("title"))
            QVERIFY(title->newText()->text().contains(QStringLiteral("Edition")));
        // Works in both directions: a row listed as gone has to be deleted, and any other has to
        // be the same widget as before.
        for (qsizetype i = 0; i < labels.size(); ++i)
            QCOMPARE(before.at(i).isNull(), gone.contains(labels.at(i)));
        QCOMPARE(card->body()->fieldChanges().size(), labels.size() - gone.size());
        QVERIFY(fieldChangeFor(*card, QStringLiteral("Keywords field")) || gone.contains(QStringLiteral("Keywords field")));
        // The headline names the suggestions too, so it has to follow the new angle although the
        // card was kept.
        QCOMPARE(card->headline()->text(), recommendedChangeHeadline(b.angle));
    }

    // An angle that names one field twice shows a box for each, in payload order; fed again, each box
    // stays with its place and shows its own suggestion, and dropping the second keeps the first.
    void aFieldNamedTwiceHasTwoBoxes()
    {
        RecommendationsPayload::Angle angle;
        angle.phrase = QStringLiteral("habit tracker");
        const auto titleField = [](const QString &suggested) {
            RecommendationsPayload::FieldSuggestion field;
            field.field = QStringLiteral("title");
            field.limit = 30;
            field.current = QStringLiteral("Habitly");
            field.suggested = suggested;
            return field;
        };
        // Both suggestions carry the same field name, so boxes looked up by name alone would fall
        // together into one.
        angle.fields = {titleField(QStringLiteral("Habitly: Habit Tracker")), titleField(QStringLiteral("Habitly: Daily Goals"))};
        ListingChangeBody body({angle, {}}, true);
        const QList<FieldChange *> boxes = body.fieldChanges();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0] != boxes[1]);
        QVERIFY(boxes[0]->newText()->text().contains(QStringLiteral("Tracker")));
        QVERIFY(boxes[1]->newText()->text().contains(QStringLiteral("Goals")));

        const QPointer<FieldChange> first = boxes[0];
        const QPointer<FieldChange> second = boxes[1];
        angle.fields[1].suggested = QStringLiteral("Habitly: Streak Goals");
        body.setInput({angle, {}});
        // Same boxes in the same order: each is matched by its field's name and its place among
        // the fields of that name.
        QCOMPARE(body.fieldChanges(), (QList<FieldChange *>{first.data(), second.data()}));
        QVERIFY(first->newText()->text().contains(QStringLiteral("Tracker")));
        QVERIFY(second->newText()->text().contains(QStringLiteral("Streak")));

        angle.fields.removeLast();
        // With one title left, the first place is still filled and keeps its box; the second has
        // nothing to show and its box goes.
        body.setInput({angle, {}});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(body.fieldChanges(), QList<FieldChange *>{first.data()});
        QVERIFY(!second);
    }

    // Fed the angle with reworded suggestions, the main card makes and drops nothing and looks like a
    // card made from them.
    void mainCardIsFedInPlace()
    {
        const ListingMainCard::Input a = mainCardInput();
        // The two inputs differ only in wording. Both fields still have a change to show, so the
        // card has no reason to make or drop a row.
        ListingMainCard::Input b = a;
        fieldNamed(b, QStringLiteral("title"))->suggested = QStringLiteral("Habitly: Habit Tracker Pro Edition");
        fieldNamed(b, QStringLiteral("keywords"))->suggested = QStringLiteral("habit, streaks, goals");
        checkFedInPlace(fedBlockCase<ListingMainCard>(a, b), QSize(640, 40));
    }

    void noSearchesShowsOnlyTheEmptyState()
    {
        SectionFake fake;
        QJsonObject payload = recommendationsFixture();
        // The payload still has its angles and fixes. A count of 0 alone is enough to replace them
        // with the empty state.
        payload.insert(QStringLiteral("keywordCount"), 0);
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(payload)));
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly")});
        QTRY_VERIFY(fake.shown());
        QVERIFY(section.content()->findChild<EmptyState *>());
        QVERIFY(!section.content()->draftPanel());
        QVERIFY(!section.content()->mainCard());
        // Gives an unwanted request the time to reach the server; without the pause the count
        // could be 0 merely because it was read too early.
        QTest::qWait(100);
        QCOMPARE(fake.metadataRequests("a1"), 0);
    }

    void noAnglesShowsTheNoteAndFixes()
    {
        SectionFake fake;
        QJsonObject payload = recommendationsFixture();
        // The angles are gone but the keyword count is still 24, so this is not the empty state:
        // the note, the fixes and the footer remain, and only what needs an angle is left out.
        payload.insert(QStringLiteral("angles"), QJsonArray());
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(payload)));
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly")});
        QTRY_VERIFY(fake.shown());
        RecommendationsContent *content = section.content();
        QVERIFY(content->findChild<QWidget *>(QStringLiteral("noSignalNote")));
        auto *fixes = content->findChild<QWidget *>(QStringLiteral("fixesBlock"));
        QVERIFY(fixes);
        QCOMPARE(fixes->findChildren<QWidget *>(QStringLiteral("fixRow")).size(), 2);
        // The rows found by name have to be the ones the column lays out, in the same order, so
        // none was left outside it.
        QCOMPARE(fixes->findChild<ChunkedColumn *>()->rows(), fixes->findChildren<QWidget *>(QStringLiteral("fixRow")));
        QVERIFY(!content->draftPanel());
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("optionsBlock")));
        QVERIFY(content->findChild<DataSourcesFooter *>());
        QVERIFY(sectionTexts(content).contains(QStringLiteral("Ranks checked Dec 16 \u00B7 24 searches")));
    }

    void clickingAnOptionMovesBorderAndPanel()
    {
        SectionFake fake;
        // None recommended: the first angle shows and carries the border.
        const QJsonObject payload = withAngles(recommendationsFixture(), [](QJsonArray &angles) {
            QJsonObject first = angles.at(0).toObject();
            first.insert(QStringLiteral("recommended"), false);
            angles.replace(0, first);
        });
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(payload)));
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly")});
        QTRY_VERIFY(fake.shown());
        RecommendationsContent *content = section.content();
        QList<OptionCard *> cards = content->optionCards();
        QCOMPARE(cards.size(), 3);
        // The border is how a card shows that it is the one on view: 1.5 for that card and 0 for
        // the others.
        QCOMPARE(cards.at(0)->borderWidth(), 1.5);
        QCOMPARE(cards.at(2)->borderWidth(), 0.0);
        QCOMPARE(headlineOf(*content), QStringLiteral("Rename to \u201CHabitly: Habit Tracker\u201D and change your Keywords field"));
        QCOMPARE(content->draftPanel()->angleKey(), QStringLiteral("lead:habit tracker"));
        // The saved draft of that angle is out of date.
        QCOMPARE(content->draftPanel()->state(), DraftPanel::State::Outdated);
        QVERIFY(content->findChild<QWidget *>(QStringLiteral("alsoWeighed")));

        QTest::mouseClick(cards.at(2), Qt::LeftButton, {}, QPoint(20, 20));
        // Fetched again, so the checks do not depend on the pick having kept the same card
        // widgets.
        cards = content->optionCards();
        // Until the click the first angle was shown by default. Now the pick is set explicitly, as
        // a key and not as an index.
        QCOMPARE(content->picked(), std::optional<QString>(QStringLiteral("keep")));
        QCOMPARE(cards.at(0)->borderWidth(), 0.0);
        QCOMPARE(cards.at(2)->borderWidth(), 1.5);
        QCOMPARE(headlineOf(*content), QStringLiteral("Keep your listing as it is"));
        QCOMPARE(content->draftPanel()->angleKey(), QStringLiteral("keep"));
        // The state follows the saved draft of the angle on view. "lead:habit tracker" has one
        // whose current is false, so it was outdated, and "keep" has never had one.
        QCOMPARE(content->draftPanel()->state(), DraftPanel::State::NeverDrafted);
        QVERIFY(content->mainCard()->findChildren<FieldChange *>().isEmpty());
    }

    void aRecommendedSecondAngleShowsFirst()
    {
        SectionFake fake;
        // Moves the recommendation from the first angle to the second, so that choosing the
        // recommended one and choosing the first give different results.
        const QJsonObject payload = withAngles(recommendationsFixture(), [](QJsonArray &angles) {
            QJsonObject first = angles.at(0).toObject();
            first.insert(QStringLiteral("recommended"), false);
            angles.replace(0, first);
            QJsonObject second = angles.at(1).toObject();
            second.insert(QStringLiteral("recommended"), true);
            angles.replace(1, second);
            angles.removeAt(2);
        });
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(payload)));
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly")});
        QTRY_VERIFY(fake.shown());
        // The cards stay in payload order. What moves is the choice, to index 1, and the draft
        // panel and the border go with it.
        QCOMPARE(section.content()->pickedIndex(), 1);
        QCOMPARE(section.content()->draftPanel()->angleKey(), QStringLiteral("lead:Routine Planner "));
        QCOMPARE(section.content()->optionCards().at(1)->borderWidth(), 1.5);
    }

    void staleNoticeComesFromMetadata()
    {
        SectionFake fake;
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(recommendationsFixture())));
        // Two replies are registered for one path and are used in turn: the first request is told
        // 2.1 and the next one 2.2.
        fake.server().on("GET", sectionPath("a1", "metadata"),
                         FakeReply::json(R"({"sources":[],"keywordsStale":{"version":"2.1","liveOn":"2026-11-02"}})"));
        fake.server().on("GET", sectionPath("a1", "metadata"),
                         FakeReply::json(R"({"sources":[],"keywordsStale":{"version":"2.2","liveOn":"2026-11-09"}})"));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly")});
        QTRY_VERIFY(fake.shown());
        // Metadata is a request of its own, so the notice can arrive after the content does and
        // gets its own wait.
        QTRY_VERIFY(section.content()->stale());
        const QPointer<InsightCard> notice = section.content()->findChild<InsightCard *>(QStringLiteral("staleNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->kind(), InsightKind::bad);
        QCOMPARE(notice->input().headline, std::optional<QString>(QStringLiteral("Your keywords field predates 2.1")));
        // Confirms that the second reply is still unused, so a 2.2 seen later can only come from a
        // new request.
        QCOMPARE(fake.metadataRequests("a1"), 1);

        // A new generation brings another stale version: the same notice says it.
        const RecommendationsPayload data = decodedPayload(recommendationsFixture());
        (void)fake.store->refresh();
        // The app and the payload are the ones the page already shows. After the store's refresh,
        // feeding them still asks for the metadata again, which takes the count from 1 to 2.
        section.content()->setData(QStringLiteral("a1"), data);
        QTRY_COMPARE(fake.metadataRequests("a1"), 2);
        QTRY_COMPARE(notice->input().headline, std::optional<QString>(QStringLiteral("Your keywords field predates 2.2")));
        // The notice was given the new text, not replaced by another card.
        QCOMPARE(section.content()->findChild<InsightCard *>(QStringLiteral("staleNotice")), notice.data());
    }

    void metadataOfAnEarlierAppWritesNothing()
    {
        RecommendationsStore fake;
        FakeReply late = FakeReply::json(R"({"keywordsStale":{"version":"1.0","liveOn":"2026-11-02"}})");
        // Holds the first app's answer back long enough for the page to have moved on to the
        // second app.
        late.delay = std::chrono::milliseconds(250);
        fake.server().on("GET", sectionPath("a1", "metadata"), late);
        fake.server().on("GET", sectionPath("a2", "metadata"), FakeReply::json("{}"));
        auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(recommendationsFixture()));
        QVERIFY(payload);
        RecommendationsContent content(fake.store.get());
        content.resize(900, 800);
        content.setData(QStringLiteral("a1"), *payload);
        content.show();
        // A pick is made before the app changes, so that its absence afterwards means it was
        // cleared.
        content.pick(QStringLiteral("lead:Routine Planner "));
        // The request has to be under way before the app changes; otherwise there would be no late
        // answer for the page to ignore.
        QTRY_COMPARE(fake.server().count("GET", sectionPath("a1", "metadata")), 1);
        content.setData(QStringLiteral("a2"), *payload);
        // Another app starts afresh: nothing picked, its own draft panel.
        QVERIFY(!content.picked());
        QCOMPARE(content.draftPanel()->appId(), QStringLiteral("a2"));
        QTRY_COMPARE(fake.server().count("GET", sectionPath("a2", "metadata")), 1);
        // Twice the 250 ms delay, so the late answer has had time to arrive. If it were applied to
        // the second app, the page would now be stale.
        QTest::qWait(500);
        QVERIFY(!content.stale());
        // A key of no angle picks nothing (a saved draft's key is not an angle).
        content.pick(QStringLiteral("lead:nobody"));
        QVERIFY(!content.picked());
    }

    void aRefreshKeepsThePickAndItsDraft_data()
    {
        // cardsBorn and cardsGone count option cards by identity, not by place. Reordering three
        // angles and adding one makes 1 new card and drops none, and a rename keeps the card it
        // belongs to.
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("keepsPick");
        QTest::addColumn<int>("cardsBorn");
        QTest::addColumn<int>("cardsGone");
        QTest::newRow("angles reordered, a new one first") << Change::reorderedWithANewAngle << true << 1 << 0;
        QTest::newRow("the picked angle renamed") << Change::pickedAngleRenamed << true << 0 << 0;
        QTest::newRow("the picked angle left") << Change::pickedAngleLeft << false << 0 << 1;
    }

    void aRefreshKeepsThePickAndItsDraft()
    {
        QFETCH(Change, change);
        QFETCH(bool, keepsPick);
        QFETCH(int, cardsBorn);
        QFETCH(int, cardsGone);
        RecommendationsStore fake;
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        // Answers the request that the draft button sends, so the panel can reach its done state
        // within the test.
        fake.server().on("POST", "/api/v1/mac/actions",
                         FakeReply::json(actionReply(QJsonObject{{QStringLiteral("ok"), true},
                                                                 {QStringLiteral("draft"), draftJson(QStringLiteral("Routines: Day Planner"))}})));
        const RecommendationsPayload a = decodedPayload(recommendationsFixture());
        // A window with another field that takes the focus, where a focus the page dropped would go.
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit(&window));
        auto *content = new RecommendationsContent(fake.store.get(), &window);
        column->addWidget(content);
        window.resize(1000, 1400);
        content->setData(QStringLiteral("a1"), a);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Waits for the metadata request, so it is not still to be sent when the widgets are
        // counted further down.
        QTRY_COMPARE(fake.server().count("GET", sectionPath("a1", "metadata")), 1);

        // The user picks the second angle, has a draft written for it, selects its name and keeps the focus.
        QTest::mouseClick(content->optionCards().at(1), Qt::LeftButton, {}, QPoint(20, 20));
        // Held by QPointer, because whether this very panel outlives the feed is what the last
        // part checks.
        const QPointer<DraftPanel> panel = content->draftPanel();
        QCOMPARE(panel->angleKey(), QStringLiteral("lead:Routine Planner "));
        const QString pickedHeadline = headlineOf(*content);
        // The header button is a wrapper and the click has to go to the button inside it. The cast
        // fits the state in which the panel still offers to write a draft.
        QTest::mouseClick(qobject_cast<DoThisButton *>(panel->headerButton())->button(), Qt::LeftButton);
        QTRY_COMPARE(panel->state(), DraftPanel::State::Done);
        SelectableText *name = panel->findChildren<CopyLine *>().first()->textBox();
        QCOMPARE(name->text(), QStringLiteral("Routines: Day Planner"));
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, 4));
        // Select all leaves a selection and the focus in the name, both of which a rebuilt panel
        // would lose without a visible change in its text.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), name);
        QVERIFY(name->hasSelection());
        // Writing the draft may have left widgets waiting for deletion. They are cleared here, or
        // the census would blame them on the next feed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The same payload again makes and drops nothing.
        WidgetCensus same(content);
        // An unchanged payload is the strictest case: nothing may be born or gone anywhere inside
        // the content.
        content->setData(QStringLiteral("a1"), a);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(same.gone(), QStringList());
        QCOMPARE(same.born(), QStringList());

        // The blocks around the options are kept whatever changes.
        const auto kept = [content] {
            // Looks the blocks up afresh on each call, so comparing two results shows whether the
            // page still holds the same widgets and not just ones with the same names.
            QList<QPointer<QWidget>> blocks{content->mainCard()};
            for (const char *name : {"headerFacts", "fixesBlock"})
                blocks.append(content->findChild<QWidget *>(QString::fromLatin1(name)));
            blocks.append(content->findChild<DataSourcesFooter *>());
            return blocks;
        };
        const QList<QPointer<QWidget>> before = kept();
        QVERIFY(!before.contains(nullptr));
        // A fresh census, counting only what the changed payload does.
        WidgetCensus census(content);
        const RecommendationsPayload b = decodedPayload(changed(change));
        content->setData(QStringLiteral("a1"), b);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the option cards are counted, as the rest of the page may change inside when its
        // texts do.
        QCOMPARE(optionCardsIn(census.born()).size(), cardsBorn);
        QCOMPARE(optionCardsIn(census.gone()).size(), cardsGone);
        QCOMPARE(content->optionCards().size(), b.angles.size());
        QCOMPARE(kept(), before);
        // The picked angle while it stays, else the default one (the first, which is recommended).
        QString shownName = b.angles.first().name;
        // Finds the angle by key and takes its name from the new payload, so a renamed angle is
        // expected under its new name. In the reordered case this overrides the new first angle,
        // which must not be shown.
        for (const RecommendationsPayload::Angle &angle : b.angles) {
            if (keepsPick && angleKey(angle) == QStringLiteral("lead:Routine Planner "))
                shownName = angle.name;
        }
        // The card on view has the border and the others have none, so a border left behind on an
        // old card would fail here.
        for (OptionCard *card : content->optionCards())
            QCOMPARE(card->borderWidth(), card->accessibleName() == shownName ? 1.5 : 0.0);
        QVERIFY(optionCardNamed(*content, shownName));
        // The same panel, still holding the written draft, its selection and the focus. A panel
        // rebuilt with the same text would pass on the name alone.
        if (keepsPick) {
            QCOMPARE(content->draftPanel(), panel.data());
            QCOMPARE(headlineOf(*content), pickedHeadline);
            QCOMPARE(name->text(), QStringLiteral("Routines: Day Planner"));
            QCOMPARE(name->selectedText(), QStringLiteral("Routines: Day Planner"));
            QCOMPARE(QApplication::focusWidget(), name);
        } else {
            // The default angle shows, with its own panel.
            QVERIFY(!panel);
            QCOMPARE(content->draftPanel()->angleKey(), QStringLiteral("lead:habit tracker"));
            QVERIFY(headlineOf(*content) != pickedHeadline);
        }
    }

    // The all-apps cards fed again: an equal feed makes and drops nothing; a changed recommendation
    // redraws only its own card's inside, and an app that leaves takes only its card away. The card
    // the user focused is the same button, focused, either way.
    void allAppsCardsKeepWhatTheUserLeft_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("mayGo"); // object names the changed feed may drop widgets under
        // The slash at the end limits what may go to the widgets inside the a1 card, so the card
        // itself has to stay. The other row leaves it out, because there the card goes too.
        QTest::newRow("another app's change differs") << QStringLiteral("differs") << QStringList{QStringLiteral("#listingPlan-a1/")};
        QTest::newRow("another app leaves")
            << QStringLiteral("leaves") << QStringList{QStringLiteral("#listingPlan-a1"), QStringLiteral("DataSourcesFooter")};
    }

    void allAppsCardsKeepWhatTheUserLeft()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, mayGo);
        const QList<TrackedApp> apps{trackedApp("a1", "Habitly: Goals"), trackedApp("a2", "Focusly: Timer")};
        // Leaves a1 only the angle that changes nothing, so it has no change to make and its card
        // comes after that of a2.
        const QJsonObject keeps = withAngles(recommendationsFixture(), [](QJsonArray &angles) {
            const QJsonValue keep = angles.at(2);
            angles = QJsonArray{keep};
        });
        QHash<QString, RecommendationsPayload> all{{QStringLiteral("a1"), decodedPayload(keeps)},
                                                   {QStringLiteral("a2"), decodedPayload(recommendationsFixture())}};
        ListingAllApps cards(appParts(apps, all), {});
        cards.resize(1000, 1400);
        cards.show();
        cards.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cards));
        const QPointer<QWidget> focused = cards.cards().first(); // a2's: it has a change to make
        focused->setFocus();
        QVERIFY(focused->hasFocus());

        // One census runs through both feeds. It is shown to be empty after the equal feed, so
        // what it lists later is the work of the second one.
        WidgetCensus census(&cards);
        cards.setParts(appParts(apps, all));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());

        QList<TrackedApp> nextApps = apps;
        if (change == QLatin1String("leaves")) {
            nextApps.removeFirst();
            all.remove(QStringLiteral("a1"));
        } else {
            // Gives a1 the full fixture, so its card goes from nothing to change to a change to
            // make while the focused card of a2 gets equal data.
            all.insert(QStringLiteral("a1"), decodedPayload(recommendationsFixture()));
        }
        cards.setParts(appParts(nextApps, all));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Something has to have gone, or the next check would pass without having looked at
        // anything.
        QVERIFY(!census.gone().isEmpty());
        QCOMPARE(census.goneOutside(mayGo), QStringList());
        QVERIFY(focused);
        QVERIFY(cards.cards().contains(focused.data()));
        QVERIFY(focused->hasFocus());
        // Membership is checked, not order: a1 is gone only when its app has left.
        QCOMPARE(cards.cardOrder().contains(QStringLiteral("a1")), change != QLatin1String("leaves"));
    }

    void allAppsOrderAndOpen()
    {
        SectionFake fake;
        // a1 keeps its listing (its only angle changes nothing); a2 has a change to make.
        const QJsonObject keeps = withAngles(recommendationsFixture(), [](QJsonArray &angles) {
            const QJsonValue keep = angles.at(2);
            angles = QJsonArray{keep};
        });
        fake.server().on("GET", sectionPath("a1", "recommendations"), FakeReply::json(recommendationsBytes(keeps)));
        fake.server().on("GET", sectionPath("a2", "recommendations"), FakeReply::json(recommendationsBytes(recommendationsFixture())));
        RecommendationsSection &section = fake.make({trackedApp("a1", "Habitly: Goals"), trackedApp("a2", "Focusly: Timer")});
        QTRY_VERIFY(fake.shown());
        ListingAllApps *all = section.allApps();
        QVERIFY(all);
        // a2 comes first although it is second in the list of tracked apps, because an app with a
        // change to make goes before one that keeps its listing.
        QCOMPARE(all->cardOrder(), (QStringList{QStringLiteral("a2"), QStringLiteral("a1")}));
        // For "Focusly: Timer" the tooltip uses the part after the colon.
        QCOMPARE(all->cards().first()->toolTip(), QStringLiteral("Open Timer"));
        QCOMPARE(all->findChildren<QToolButton *>().size(), 0); // no copy buttons on the cards
        // The second card is that of a1, so the id recorded below shows that a click opens the
        // card's own app and not the app at that index in the tracked list.
        QTest::mouseClick(all->cards().at(1), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(fake.opened.size(), 1);
        QCOMPARE(fake.opened.first().first, AppSection::recommendations);
        QCOMPARE(fake.opened.first().second, QStringLiteral("a1"));

        // A click on the Now/New text of a card opens the app too; a drag over it selects instead.
        SelectableText *text = nullptr;
        for (SelectableText *shown : all->cards().first()->findChildren<SelectableText *>()) {
            if (shown->isVisibleTo(all))
                text = shown;
        }
        QVERIFY(text);
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        // Waited for, since a click on selectable text need not open the app before the click call
        // returns.
        QTRY_COMPARE(fake.opened.size(), 2);
        QCOMPARE(fake.opened.last().second, QStringLiteral("a2"));
        QTest::mousePress(text, Qt::LeftButton, {}, QPoint(2, text->height() / 2));
        // The move is built by hand so that it carries the held left button among its buttons
        // while naming no button of its own, which is what the text sees in the middle of a drag.
        QMouseEvent drag(QEvent::MouseMove, QPointF(text->width() - 2, text->height() / 2), text->mapToGlobal(QPointF(text->width() - 2, text->height() / 2)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text, &drag);
        QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(text->width() - 2, text->height() / 2));
        // Delivers what the release may have posted. Only after that does a count still at 2 mean
        // that the drag opened nothing.
        QCoreApplication::sendPostedEvents();
        QVERIFY(text->hasSelection());
        QCOMPARE(fake.opened.size(), 2);
    }

    // An option card in the grid takes the height its wrapped name needs at the column's width, not the
    // height of the name at its widest.
    // A considered name wraps inside the Also weighed row, which is never wider than the page, and takes
    // the height it needs there.
    void alsoWeighedWrapsALongName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        const QString name = QStringLiteral("Lead with \u201Cmood log\u201D");
        // Three copies of the name, with a hard line break after the first, so the label has to
        // deal with a given break as well as with wrapping.
        const QString longName = name + u'\n' + name + u' ' + name;
        QTest::newRow("short name, wide") << name << 1000;
        QTest::newRow("short name, the window's narrowest") << name << 423;
        QTest::newRow("long name, wide") << longName << 1000;
        QTest::newRow("long name, the window's narrowest") << longName << 423;
        QTest::newRow("long name, narrower still") << longName << 300;
    }
    void alsoWeighedWrapsALongName()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        RecommendationsStore fake;
        fake.server().on("GET", sectionPath("a1", "metadata"), FakeReply::json("{}"));
        QJsonObject payload = recommendationsFixture();
        // A single considered entry, which is why exactly one label is expected in the row.
        payload.insert(QStringLiteral("considered"), QJsonArray{QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("why"), QStringLiteral("Rarely suggested.")}}});
        RecommendationsContent content(fake.store.get());
        content.setData(QStringLiteral("a1"), decodedPayload(payload));
        // The height is generous so that it cannot be what squeezes the labels; only the width is
        // under test.
        content.resize(width, 3000);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        QCoreApplication::processEvents();
        const QWidget *weighed = content.findChild<QWidget *>(QStringLiteral("alsoWeighed"));
        QVERIFY(weighed);
        // A row whose minimum were wider than the page would force the page wider, so the hint is
        // checked as well as the width the row was given.
        QVERIFY2(weighed->minimumSizeHint().width() <= width, qPrintable(QString::number(weighed->minimumSizeHint().width())));
        // The right edge is taken in the content's coordinates, so an offset from the parents in
        // between counts too.
        QVERIFY(weighed->mapTo(&content, QPoint(weighed->width(), 0)).x() <= width);
        const QList<MarkupLabel *> labels = weighed->findChildren<MarkupLabel *>();
        QCOMPARE(labels.size(), 1);
        for (const MarkupLabel *label : labels) {
            QVERIFY2(label->mapTo(&content, QPoint(label->width(), 0)).x() <= width, qPrintable(label->text()));
            // A label that wraps must be at least as tall as its text needs at the width it really
            // has, or lines would be cut off. A label whose height does not depend on its width
            // passes.
            QVERIFY2(!label->hasHeightForWidth() || label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
    }

    void optionCardTakesItsWrappedHeight()
    {
        QWidget holder;
        auto *grid = new AdaptiveGridLayout(230, 10, 10, &holder);
        // Without margins the only card spans all 240 pixels of the holder, the width the checks
        // below use.
        grid->setContentsMargins(0, 0, 0, 0);
        RecommendationsPayload::Angle angle;
        angle.name = QStringLiteral("Lead with habit tracker, daily planner, routine builder and streak counter in the title");
        angle.recommended = true;
        auto *card = new OptionCard(angle, false, &holder);
        grid->addWidget(card);
        holder.resize(240, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QTRY_COMPARE(card->width(), 240);
        // Shows that the name really wraps at this width. If both heights were equal, the next
        // check could not tell a wrapped card from one sized for its widest line.
        QVERIFY(card->heightForWidth(240) > card->sizeHint().height());
        QCOMPARE(card->height(), card->heightForWidth(240));
        for (const MarkupLabel *label : card->findChildren<MarkupLabel *>()) {
            if (label->hasHeightForWidth())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
    }
};

// Lets a Change be stored in the QVariant behind a test row and fetched from it again.
Q_DECLARE_METATYPE(Change)

VELMORA_TEST_MAIN(tst_RecommendationsSection)
#include "tst_RecommendationsSection.moc"
