/*
 * Drives a DraftPanel against a fake server and checks what it sends, what it shows and which
 * widgets survive an answer. Except for the copy line test, which needs no store, each test
 * registers a reply for the actions path first, then builds the panel and starts a draft by call
 * or by click. The reply comes in through the event loop, so a test checks the writing state
 * straight after the start and waits for isPending() to turn false before it looks at the result.
 * The helpers at the top build reply bodies and read the panel as a user would see it.
 */
#include "design/Buttons.h"
#include "design/TextLabel.h"
#include "pages/recommendations/CopyLine.h"
#include "pages/recommendations/DraftPanel.h"
#include "RecommendationsFixture.h"
#include "RecommendationsStore.h"
#include "support/TestMain.h"

#include <algorithm>

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::recommendations;
using namespace velmora::test;

namespace {

const QByteArray kDraftActions = "/api/v1/mac/actions";

// Puts the payload under a top-level "data" key, so {"ok":true} goes out as {"data":{"ok":true}}.
// The "no data at all" row skips this helper to leave the key out.
QByteArray draftReply(const QJsonValue &data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

// Decodes the same JSON shape the server sends, so the saved draft has the fields of a real one.
// The false flag is what makes the panel start as Outdated.
std::optional<SavedDraft> outdatedDraft()
{
    auto draft = decodeJson<CheckedDraft>(QJsonValue(draftJson(QStringLiteral("Old name"))));
    return SavedDraft{*draft, false};
}

// Matches the whole text, not a part of it. isVisibleTo(panel) asks whether the label would show
// if the panel did, so a label hidden inside the panel doesn't count even though findChildren
// still returns it.
bool draftShows(const QWidget *panel, const QString &text)
{
    for (const TextLabel *label : panel->findChildren<TextLabel *>()) {
        if (label->text() == text && label->isVisibleTo(panel))
            return true;
    }
    return false;
}

// The header holds a DoThisButton, which wraps its real button, or a plain QPushButton. With no
// header button both casts give null and the result is empty, which the data rows use to mean "no
// button".
QString headerButtonText(const DraftPanel &panel)
{
    if (auto *doThis = qobject_cast<DoThisButton *>(panel.headerButton()))
        return doThis->button()->text();
    if (auto *push = qobject_cast<QPushButton *>(panel.headerButton()))
        return push->text();
    return QString();
}

} // namespace

// addColumn and QFETCH carry values by meta type, so these custom types must be declared, and at
// global scope, before the data functions use them.
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(std::optional<SavedDraft>)
Q_DECLARE_METATYPE(DraftPanel::State)

class tst_DraftPanel final : public QObject
{
    Q_OBJECT

private slots:
    void requestBody_data()
    {
        QTest::addColumn<QString>("key");
        // The colon and the trailing space are deliberate: the key must reach the server exactly
        // as given, so trimming or splitting it would fail the comparison.
        QTest::newRow("an angle with a phrase") << QStringLiteral("lead: Habit tracker ");
        QTest::newRow("an angle without one") << QStringLiteral("keep");
    }

    void requestBody()
    {
        QFETCH(QString, key);
        RecommendationsStore fake;
        // The test reads only the request, so a bare refusal is enough to end the pending state.
        fake.server().on("POST", kDraftActions, FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), false}})));
        DraftPanel panel(fake.store.get(), QStringLiteral("app-7"), key, std::nullopt);
        panel.startDraft();
        QTRY_VERIFY(!panel.isPending());
        QCOMPARE(fake.actions().size(), 1);
        const RecordedRequest request = fake.actions().first();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + FakeVelmoraService::kToken);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value(QStringLiteral("action")).toString(), QStringLiteral("draftMetadata"));
        QCOMPARE(body.value(QStringLiteral("appId")).toString(), QStringLiteral("app-7"));
        // Compares the whole args object, so an extra argument fails as well as a wrong key. The
        // inner parentheses keep the macro from splitting at the commas in the braces.
        QCOMPARE(body.value(QStringLiteral("args")).toObject(), (QJsonObject{{QStringLiteral("key"), key}}));
    }

    // An empty problem, name or button means the panel must have none: no error, no draft, no
    // header button.
    void answers_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<std::optional<SavedDraft>>("saved");
        QTest::addColumn<DraftPanel::State>("state");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");

        const QJsonObject fresh{{QStringLiteral("ok"), true}, {QStringLiteral("draft"), draftJson(QStringLiteral("New name"))}};
        // A typed empty optional, because a bare std::nullopt has another type than the column.
        const std::optional<SavedDraft> none;
        QTest::newRow("success from nothing") << FakeReply::json(draftReply(fresh)) << none << DraftPanel::State::Done << QString()
                                              << QStringLiteral("New name") << QString();
        QTest::newRow("success over an outdated draft") << FakeReply::json(draftReply(fresh)) << outdatedDraft() << DraftPanel::State::Done
                                                        << QString() << QStringLiteral("New name") << QString();
        // A refusal wins over the draft sent with it: the server's message becomes the problem,
        // "Old name" stays and "Ignored" must not appear.
        QTest::newRow("ok false keeps the outdated draft")
            << FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("message"), QStringLiteral("Ranks are updating.")},
                                                      {QStringLiteral("draft"), draftJson(QStringLiteral("Ignored"))}}))
            << outdatedDraft() << DraftPanel::State::Outdated << QStringLiteral("Ranks are updating.") << QStringLiteral("Old name")
            << QStringLiteral("Redraft");
        // Success without a draft counts as a failure. The reply has no message, so the panel uses
        // its own general sentence.
        QTest::newRow("ok without a draft") << FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), true}})) << none
                                            << DraftPanel::State::NeverDrafted << QStringLiteral("The draft didn't work. Try again.")
                                            << QString() << QStringLiteral("Write with AI");
        QTest::newRow("signed out") << FakeReply::json(R"({"error":"unauthorized"})", 401) << outdatedDraft()
                                    << DraftPanel::State::Outdated
                                    << QStringLiteral("This computer is signed out of Velmora. Sign in again in Settings.")
                                    << QStringLiteral("Old name") << QStringLiteral("Redraft");
        // "ok" is a string here, not a boolean. That must be reported as an unreadable reply, not
        // taken as true or false.
        QTest::newRow("a reply that does not decode") << FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), QStringLiteral("yes")}}))
                                                      << none << DraftPanel::State::NeverDrafted
                                                      << QStringLiteral("This view changed on the server. Update Velmora to see it.")
                                                      << QString() << QStringLiteral("Write with AI");
        QTest::newRow("no data at all") << FakeReply::json("{}") << none << DraftPanel::State::NeverDrafted
                                        << QStringLiteral("This view changed on the server. Update Velmora to see it.") << QString()
                                        << QStringLiteral("Write with AI");
    }

    void answers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(std::optional<SavedDraft>, saved);
        QFETCH(DraftPanel::State, state);
        QFETCH(QString, problem);
        QFETCH(QString, name);
        QFETCH(QString, button);
        // Declared before the panel so that it is destroyed after it; the panel is given a pointer
        // to the store inside.
        RecommendationsStore fake;
        fake.server().on("POST", kDraftActions, reply);
        DraftPanel panel(fake.store.get(), QStringLiteral("app-1"), QStringLiteral("keep"), saved);
        panel.resize(600, 400);
        panel.show();
        panel.startDraft();
        // No event loop has run since startDraft(), so the panel must enter Writing within the
        // call itself.
        QCOMPARE(panel.state(), DraftPanel::State::Writing);
        QVERIFY(draftShows(&panel, QStringLiteral("Writing the draft\u2026")));
        QTRY_VERIFY(!panel.isPending());
        QCOMPARE(panel.state(), state);
        QCOMPARE(panel.problem().value_or(QString()), problem);
        QCOMPARE(panel.draft() ? panel.draft()->name : QString(), name);
        QCOMPARE(headerButtonText(panel), button);
        // Checked both ways: the notice shows when the draft is outdated and is absent in the
        // other end states.
        QCOMPARE(draftShows(&panel, QStringLiteral("Ranks or your listing changed since this draft. Redraft to use the latest numbers.")),
                 state == DraftPanel::State::Outdated);
        // The drafted fields show on copy lines with their limits.
        const QList<CopyLine *> lines = panel.findChildren<CopyLine *>();
        QCOMPARE(lines.size(), name.isEmpty() ? 0 : 3);
        // Nothing stale, no new generation: the draft stays in the panel.
        QCOMPARE(fake.store->generation(), 0);
    }

    // A draft's text wraps in a narrow panel, and the line grows to show every wrapped line of it.
    void copyLineTakesItsTextsHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide: one line") << 900 << false;
        QTest::newRow("narrow: two lines or more") << 320 << true;
        QTest::newRow("narrowest: many lines") << 160 << true;
    }

    void copyLineTakesItsTextsHeight()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        auto *line = new CopyLine(QStringLiteral("trail journal,hiking notes,nature diary,bird log,camping checklist,plant"), 100, true);
        column->addWidget(line);
        // Takes up the spare height of the 800 pixel holder, so the line gets only the height it
        // asks for.
        column->addStretch(1);
        holder.resize(width, 800);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // Back and forth, so that a height kept from another width would show.
        for (const int other : { width, 900, 160, width }) {
            holder.resize(other, 800);
            // Lets posted layout requests run, so each width settles before the next one is set.
            QApplication::processEvents();
        }
        const SelectableText *text = line->textBox();
        // So wide that the text can't wrap, which gives the height of a single line in the current
        // font.
        const int oneLine = text->heightForWidth(100000);
        QCOMPARE(text->height(), text->heightForWidth(text->width()));
        // One pixel of slack for rounding: if one line were 16 pixels, 17 would still count as
        // unwrapped and 32 as wrapped.
        QCOMPARE(text->height() > oneLine + 1, wraps);
        // The box around the text must end inside the line, or the lowest wrapped lines would be
        // cut off.
        QVERIFY(text->parentWidget()->geometry().bottom() <= line->height());
    }

    // A click hides the button it came from and never deletes it; the panel's texts are the same widgets
    // before and after the answer.
    void aClickKeepsTheButtonItCameFrom()
    {
        RecommendationsStore fake;
        fake.server().on("POST", kDraftActions,
                         FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("draft"), draftJson(QStringLiteral("New name"))}})));
        DraftPanel panel(fake.store.get(), QStringLiteral("app-1"), QStringLiteral("keep"), std::nullopt);
        panel.resize(600, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *write = qobject_cast<DoThisButton *>(panel.headerButton());
        QVERIFY(write);
        // Turns null if the button is deleted, so the checks after the click can tell a hidden
        // button from a destroyed one.
        const QPointer<QWidget> clicked(write);
        const QList<TextLabel *> before = panel.findChildren<TextLabel *>();
        QTest::mouseClick(write->button(), Qt::LeftButton);
        QVERIFY(clicked);
        QVERIFY(!panel.headerButton());
        QTRY_VERIFY(!panel.isPending());
        QVERIFY(clicked && !clicked->isVisibleTo(&panel));
        QCOMPARE(panel.state(), DraftPanel::State::Done);
        const QList<TextLabel *> after = panel.findChildren<TextLabel *>();
        // Looks the old pointers up in the new list without dereferencing them, so a label that
        // was deleted fails the check instead of crashing it.
        QVERIFY(std::ranges::all_of(before, [&](TextLabel *label) { return after.contains(label); }));
        QVERIFY(!draftShows(&panel, QStringLiteral("Turn this angle into a listing ready to paste")));
        QCOMPARE(panel.findChildren<CopyLine *>().size(), 3);
    }

    void nothingSentWhilePending()
    {
        RecommendationsStore fake;
        // Success without a draft leaves a problem behind, which the later steps need in order to
        // see it cleared. The delay keeps the first request running during the second
        // startDraft().
        FakeReply slow = FakeReply::json(draftReply(QJsonObject{{QStringLiteral("ok"), true}}));
        slow.delay = std::chrono::milliseconds(300);
        fake.server().on("POST", kDraftActions, slow);
        DraftPanel panel(fake.store.get(), QStringLiteral("app-1"), QStringLiteral("keep"), std::nullopt);
        panel.startDraft();
        panel.startDraft();
        QVERIFY(!panel.headerButton());
        QTRY_VERIFY(!panel.isPending());
        QCOMPARE(fake.actions().size(), 1);
        // A new request clears the last problem at once.
        QVERIFY(panel.problem());
        panel.startDraft();
        QVERIFY(!panel.problem());
        QTRY_VERIFY(!panel.isPending());
        // Three calls, two requests: the call made while the first was pending sent nothing and
        // wasn't queued for later.
        QCOMPARE(fake.actions().size(), 2);
    }

    void destroyedPanelGetsNothing()
    {
        RecommendationsStore fake;
        FakeReply slow = FakeReply::json(
            draftReply(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("draft"), draftJson(QStringLiteral("Late"))}}));
        slow.delay = std::chrono::milliseconds(200);
        fake.server().on("POST", kDraftActions, slow);
        // On the heap, so that it can be deleted while its request is still running.
        auto *panel = new DraftPanel(fake.store.get(), QStringLiteral("app-1"), QStringLiteral("keep"), std::nullopt);
        panel->startDraft();
        delete panel;
        // A panel made again for the same angle starts from the payload, not from the running request.
        DraftPanel again(fake.store.get(), QStringLiteral("app-1"), QStringLiteral("keep"), std::nullopt);
        // The request still reaches the server although the panel that started it is gone.
        QTRY_COMPARE(fake.actions().size(), 1);
        // Outlasts the 200 ms delay, so a late answer would have arrived by now. Without the wait
        // the checks below would pass before anything could go wrong.
        QTest::qWait(400);
        QCOMPARE(again.state(), DraftPanel::State::NeverDrafted);
        QVERIFY(!again.draft());
    }
};

VELMORA_TEST_MAIN(tst_DraftPanel)
#include "tst_DraftPanel.moc"
