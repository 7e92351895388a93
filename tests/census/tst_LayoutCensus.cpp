// Every page whole at the window's own sizes: the real main window on the development service's demo
// account opens each page of an app and of All apps, then Settings on each pane and the setup guide on
// each step, and at 1180 by 780 and at the window's minimum reads what its widgets would show cut (see
// LayoutCensus.h). The pages are seen twice: with the demo answers, and with every sentence and name of
// the answers made long and broken over two lines.
#include "LayoutCensus.h"

#include "DevService.h"
#include "JsonSpans.h"
#include "app/AppState.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/LineText.h"
#include "design/TextLabel.h"
#include "desktop/AppWindows.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/Page.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "platform/Sleeper.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupGuideView.h"
#include "setup/SetupModel.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/LockedSecretStore.h"
#include "support/TestMain.h"
#include "support/TestShard.h"
#include "support/TestStore.h"
#include "support/WidgetSettle.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// How the answers of the development service reach the window.
enum class Shape { demo, longTexts };

QString shapeName(Shape shape)
{
    return shape == Shape::demo ? QStringLiteral("demo") : QStringLiteral("long texts");
}

// The mutation runner's text shape, kept to prose: each text with a space in it (which ids, days, keys
// and addresses never have; broken, they would leave every page at its error) made three times as long
// with a line break after its first copy.
QByteArray reshaped(const QByteArray &answer, Shape shape)
{
    if (shape == Shape::demo)
        return answer;
    QByteArray text = answer;
    const QList<mutation::JsonSpan> spans = mutation::jsonSpans(answer);
    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
        const mutation::JsonSpan &span = spans.at(i);
        if (span.kind != mutation::JsonKind::string)
            continue;
        const QByteArray body = text.mid(span.begin + 1, span.end - span.begin - 2);
        if (!body.contains(' ') || body.contains("://"))
            continue;
        text = text.left(span.begin) + '"' + body + "\\n" + body + ' ' + body + '"' + text.mid(span.end);
    }
    return text;
}

// The development service behind a front that forwards every request and reshapes its answers, the
// store and app state on the front, and the main window over them as the application makes it.
struct CensusWindow
{
    explicit CensusWindow(Shape shape) : shape(shape)
    {
        front.onPrefix("GET", "/", [this](const RecordedRequest &request) {
            HttpRequest ask;
            ask.url = QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(service.port()) + request.target);
            const HttpResult result = forwarding.send(ask);
            if (!result)
                return FakeReply::json(R"({"error":"upstream failed"})", 502);
            return FakeReply::json(result->status == 200 ? reshaped(result->body, this->shape) : result->body, result->status);
        });
        const QUrl base = front.url();
        settings.setValue(SettingKey::baseURL, base.toString());
        settings.setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc().addSecs(-5 * 60));
        store = makeTestStore(base, data.path(), TestStoreOptions { .runningTests = true });
        state = std::make_unique<AppState>(AppState::Config { secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"),
                                                              [] {}, nullptr, service.server().url(QStringLiteral("appstoreconnect/")), {}, {},
                                                              {}, {}, service.server().url(QStringLiteral("appstore")) });
        window = std::make_unique<MainWindow>();
        view = new MainWindowView(*state, *store, settings, [](bool) {});
        window->setCentralWidget(view);
    }

    ~CensusWindow()
    {
        window.reset();
        (void)QTest::qWaitFor([this] { return !store->loadingApps(); }, 5000);
        QTest::qWait(50);
    }

    bool open()
    {
        window->resize(MainWindow::kContentSize);
        window->show();
        return QTest::qWaitForWindowExposed(window.get())
            && QTest::qWaitFor([this] { return store->overview().has_value() && store->ownApps().size() >= 2; }, 60000);
    }

    qsizetype asked() const { return front.requests().size(); }

    // The page shows its answers: its loaders show what came (or why it did not), no part of it shows it
    // is still loading, and no render waits.
    bool drawn() const
    {
        if (store->loadingApps() || !view->pageContent() || showsLoading(view->pageContent()))
            return false;
        if (const Page *page = view->page(); page && page->renderRequested())
            return false;
        const QList<RemoteLoader *> loaders = view->pageContent()->findChildren<RemoteLoader *>();
        return std::all_of(loaders.cbegin(), loaders.cend(), [](const RemoteLoader *loader) {
            return !loader->isLoading()
                && (loader->state() == RemoteLoader::State::Content || loader->state() == RemoteLoader::State::Error);
        });
    }

    // The page is drawn and stands still: what its answers drew is laid out, its folds and fades have
    // ended, and nothing was asked for while it settled.
    bool settle()
    {
        for (int round = 0; round < 50; ++round) {
            const qsizetype before = asked();
            if (!QTest::qWaitFor([this] { return drawn(); }, 60000) || !settleWidgets(window.get()))
                return false;
            if (asked() == before && drawn())
                return true;
        }
        return false;
    }

    // The window at `size`, laid out again with all that follows a resize.
    bool resize(QSize size)
    {
        window->resize(size);
        return settleWidgets(window.get());
    }

    Shape shape;
    dev::DevService service { 0 };
    FakeServer front;
    CurlTransport forwarding;
    QTemporaryDir data;
    LockedSecretStore secrets;
    MemorySettings settings;
    CurlTransport transport;
    SystemClock clock;
    RealSleeper sleeper;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindow> window;
    MainWindowView *view = nullptr;
};

// The pages the window opens: every page of an app, then those All apps has.
struct PageRow
{
    AppSection section;
    bool allApps;
};

QList<PageRow> everyPage()
{
    QList<AppSection> sections = sidebarOrder();
    sections.insert(sections.indexOf(AppSection::metadata) + 1, AppSection::wording);
    QList<PageRow> rows;
    for (const AppSection section : sections) {
        if (hasAllAppsView(section))
            rows.append({ section, true });
    }
    for (const AppSection section : sections)
        rows.append({ section, false });
    return rows;
}

// The smallest window the main window takes: on a 1440 by 900 screen scaled twice the available area is
// 720 by 450, and the window takes that, less its frame, as its minimum.
constexpr QSize kNarrowSize { 718, 420 };

// The rows run split over processes, so that one page's loads overlap with another's work and no
// process nears the test timeout.
TestShard censusShard()
{
    return testShard("VELMORA_CENSUS_SHARD");
}

QString sizeText(QSize size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

// Widgets that shorten lines of the demo's answers at the window's sizes by design: one line, or a fixed
// width. Lines they shorten are not counted; everything else is held to the rule.
const QStringList kStillShortening {
    // Post titles beside the bars keep the bars' fixed leading width, on one line.
    QStringLiteral("velmora::posts::PostsBars/"),
    // The kinds' climb shares keep to one line beside the row's title.
    QStringLiteral("TextLabel#climbShares"),
    // The further actions of "Do this next" keep to one line each, cut with an ellipsis.
    QStringLiteral("AllAppsRowButton#furtherAction/"),
    // A post's title chip is capped at 170 px on one line; its tooltip holds the whole title.
    QStringLiteral("velmora::usage::EffectWhen/"),
    // A wording family's spelling keeps to one line beside the card's fixed columns.
    QStringLiteral("QWidget#spellingRow/QWidget/velmora::TextLabel"),
    // A Posts fold's answer keeps to one line beside its title, cut with an ellipsis.
    QStringLiteral("PostsFold#postsFold.events/velmora::RDCardButton/velmora::TextLabel"),
    QStringLiteral("PostsFold#postsFold.downloads/velmora::RDCardButton/velmora::TextLabel"),
};

bool stillShortening(const QString &fault)
{
    return fault.startsWith(QStringLiteral("shortened: "))
        && std::any_of(kStillShortening.cbegin(), kStillShortening.cend(), [&fault](const QString &widget) {
               return fault.section(QLatin1Char(' '), 1, 1).contains(widget);
           });
}

// The faults of `root` at each of the window's sizes, each line headed by where it was seen. With the
// demo's answers no painted line may be shortened; with long texts each shortened one ends in an ellipsis.
QStringList faultsAtEverySize(CensusWindow &window, QWidget *root, const QString &where)
{
    const Shortened rule = window.shape == Shape::demo ? Shortened::never : Shortened::withEllipsis;
    const QSize minimum = window.window->minimumSize();
    const QList<QSize> sizes { MainWindow::kContentSize, minimum, kNarrowSize };
    QStringList faults;
    for (const QSize size : sizes) {
        window.window->setMinimumSize(minimum.boundedTo(size));
        if (!window.resize(size)) {
            faults.append(where + QStringLiteral(" at ") + sizeText(size) + QStringLiteral(": the window never stood still"));
            continue;
        }
        for (const QString &fault : layoutFaults(root) + shortenedLineFaults(root, rule)) {
            if (!stillShortening(fault))
                faults.append(where + QStringLiteral(" at ") + sizeText(size) + QStringLiteral(": ") + fault);
        }
    }
    window.window->setMinimumSize(minimum);
    window.resize(MainWindow::kContentSize);
    return faults;
}

// A widget that paints one line of text through the kit into a rectangle of its own width.
class PaintedLine final : public QWidget
{
public:
    PaintedLine(QString text, int lineWidth, QWidget *parent) : QWidget(parent), m_text(std::move(text)), m_lineWidth(lineWidth) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFont font = uiFont(13);
        drawLineText(painter, QRect(4, 0, m_lineWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text, font, 1.0,
                     QFontMetricsF(font).horizontalAdvance(m_text));
    }

private:
    QString m_text;
    int m_lineWidth;
};

// QtTest cuts a long failure short: every fault goes to the log on a line of its own, and the failure
// names the first.
QByteArray faultReport(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    return (QString::number(faults.size()) + QStringLiteral(" faults; the first: ") + faults.value(0)).toUtf8();
}

} // namespace

class tst_LayoutCensus final : public QObject
{
    Q_OBJECT

public:
    // Runs before the application object is made: a screen with room for the window's full minimum.
    static void initMain()
    {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screens.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the screen layout");
        file.write(R"({ "screens": [ { "name": "census", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96 } ] })");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }

private:
    CensusWindow &windowFor(Shape shape)
    {
        if (!m_window || m_window->shape != shape) {
            m_window.reset();
            m_window = std::make_unique<CensusWindow>(shape);
            if (!m_window->open())
                qWarning("the window did not load the demo account");
        }
        return *m_window;
    }

    std::unique_ptr<CensusWindow> m_window;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        installDesignFonts();
    }

    void cleanupTestCase() { m_window.reset(); }

    // The census itself must see each kind of cut it reports, and pass what is whole.
    void censusSeesCuts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fault");
        QTest::newRow("whole") << 0 << QString();
        QTest::newRow("wrapped text shorter than its lines") << 1 << QStringLiteral("clipped: velmora::TextLabel#wrapped");
        QTest::newRow("plain label narrower than its text") << 2 << QStringLiteral("cut without an ellipsis: QLabel#plain");
        QTest::newRow("label cut by the card around it") << 3 << QStringLiteral("cut without an ellipsis: QWidget#card/velmora::TextLabel#line");
        QTest::newRow("content wider than its viewport") << 4 << QStringLiteral("wider than its viewport: QScrollArea#area");
        QTest::newRow("sideways strip") << 5 << QString();
    }

    void censusSeesCuts()
    {
        QFETCH(int, kind);
        QFETCH(QString, fault);
        QWidget root;
        root.resize(400, 300);
        const QString sentence = QStringLiteral("A sentence long enough to wrap over a few lines at this width");
        switch (kind) {
        case 0: {
            auto *wrapped = new TextLabel(sentence, uiFont(13), RDColor::ink, &root);
            wrapped->setLines(TextLabel::Lines::wrap);
            wrapped->setGeometry(0, 0, 120, wrapped->heightForWidth(120));
            auto *line = new TextLabel(sentence, uiFont(13), RDColor::ink, &root); // elides
            line->setGeometry(0, 200, 80, 20);
            break;
        }
        case 1: {
            auto *wrapped = new TextLabel(sentence, uiFont(13), RDColor::ink, &root);
            wrapped->setObjectName(QStringLiteral("wrapped"));
            wrapped->setLines(TextLabel::Lines::wrap);
            wrapped->setGeometry(0, 0, 120, 20);
            break;
        }
        case 2: {
            auto *plain = new QLabel(sentence, &root);
            plain->setObjectName(QStringLiteral("plain"));
            plain->setGeometry(0, 0, 80, 20);
            break;
        }
        case 3: {
            auto *card = new QWidget(&root);
            card->setObjectName(QStringLiteral("card"));
            card->setGeometry(0, 0, 60, 40);
            auto *line = new TextLabel(QStringLiteral("United Kingdom"), uiFont(13), RDColor::ink, card);
            line->setObjectName(QStringLiteral("line"));
            line->setGeometry(0, 0, 200, 20);
            break;
        }
        case 4:
        case 5: {
            auto *area = new QScrollArea(&root);
            area->setObjectName(QStringLiteral("area"));
            area->setGeometry(0, 0, 200, 100);
            auto *content = new QWidget;
            content->setMinimumWidth(500);
            area->setWidget(content);
            area->setWidgetResizable(true);
            if (kind == 5)
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            break;
        }
        }
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QStringList faults = layoutFaults(&root);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.constFirst().startsWith(fault), qPrintable(faults.constFirst()));
        }
    }

    // A painted line the kit shortens is seen as such wherever it sits, and against the rule for its texts.
    void censusSeesShortenedLines_data()
    {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<bool>("inScrollArea");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("fault");
        const QString shortened = QStringLiteral("shortened: QWidget#card/QWidget#country draws \"United Kingdom\" as \"United");
        QTest::newRow("whole") << 200 << false << int(Shortened::never) << QString();
        QTest::newRow("elided where none may be") << 60 << false << int(Shortened::never) << shortened;
        QTest::newRow("elided below a scroll area's view") << 60 << true << int(Shortened::never)
                                                           << QStringLiteral("shortened: QScrollArea/QWidget#qt_scrollarea_viewport/QWidget#card");
        QTest::newRow("elided where long texts may be") << 60 << false << int(Shortened::withEllipsis) << QString();
        QTest::newRow("no room even for the ellipsis") << 1 << false << int(Shortened::withEllipsis)
                                                       << QStringLiteral("cut without an ellipsis: QWidget#card/QWidget#country");
    }

    void censusSeesShortenedLines()
    {
        QFETCH(int, lineWidth);
        QFETCH(bool, inScrollArea);
        QFETCH(int, rule);
        QFETCH(QString, fault);
        QWidget root;
        root.resize(300, 200);
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("card"));
        card->setFixedSize(240, 600);
        auto *line = new PaintedLine(QStringLiteral("United Kingdom"), lineWidth, card);
        line->setObjectName(QStringLiteral("country"));
        line->setGeometry(0, inScrollArea ? 500 : 0, 240, 24);
        if (inScrollArea) {
            auto *area = new QScrollArea(&root);
            area->setGeometry(0, 0, 280, 150);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setWidget(card);
        } else {
            card->setParent(&root);
        }
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QStringList faults = shortenedLineFaults(&root, Shortened(rule));
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.constFirst().startsWith(fault), qPrintable(faults.constFirst()));
        }
    }

    void everyPageIsWhole_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("allApps");
        const TestShard shard = censusShard();
        qsizetype index = 0;
        for (const Shape shape : { Shape::demo, Shape::longTexts }) {
            for (const PageRow &row : everyPage()) {
                if (!shard.takes(index++))
                    continue;
                const QString name = shapeName(shape) + QStringLiteral(": ") + (row.allApps ? QStringLiteral("All apps") : QStringLiteral("an app"))
                                   + QStringLiteral(" > ") + rawValue(row.section);
                QTest::newRow(qPrintable(name)) << int(shape) << int(row.section) << row.allApps;
            }
        }
    }

    void everyPageIsWhole()
    {
        QFETCH(int, shape);
        QFETCH(int, section);
        QFETCH(bool, allApps);
        CensusWindow &window = windowFor(Shape(shape));
        QVERIFY(window.store->ownApps().size() >= 2);
        window.view->openPage(AppSection(section), allApps ? std::nullopt : std::optional(window.store->ownApps().constFirst().id));
        QVERIFY2(window.settle(), "the page did not settle");
        QWidget *content = window.view->pageContent();
        QVERIFY(content);
        const QString where = QString::fromLatin1(QTest::currentDataTag());
        const QStringList faults = faultsAtEverySize(window, window.view, where);
        QVERIFY2(faults.isEmpty(), faultReport(faults).constData());
    }

    void settingsAreWhole_data()
    {
        QTest::addColumn<int>("pane");
        for (const SettingsPane pane : { SettingsPane::Account, SettingsPane::Apps, SettingsPane::AppStoreConnect, SettingsPane::Sync,
                                         SettingsPane::Appearance, SettingsPane::Assistants, SettingsPane::Developer })
            QTest::newRow(qPrintable(settingsPaneRawValue(pane))) << int(pane);
    }

    void settingsAreWhole()
    {
        QFETCH(int, pane);
        if (!censusShard().takes(0))
            QSKIP("Settings are seen by the first part of the census");
        CensusWindow &window = windowFor(Shape::demo);
        window.state->setShowDeveloper(true);
        window.store->setSettingsPane(SettingsPane(pane));
        auto *layer = new SettingsLayer(*window.state, *window.store, nullptr, 12, SettingsLayer::Actions {});
        window.window->setOverlay(layer);
        QVERIFY2(settleWidgets(window.window.get()), "the settings never stood still");
        const QStringList faults = faultsAtEverySize(window, layer, QStringLiteral("Settings > ") + QString::fromLatin1(QTest::currentDataTag()));
        window.window->setOverlay(nullptr);
        delete layer;
        QVERIFY2(faults.isEmpty(), faultReport(faults).constData());
    }

    void setupGuideIsWhole_data()
    {
        QTest::addColumn<int>("step");
        using Step = SetupModel::Step;
        for (const Step step : { Step::SignIn, Step::CreateKey, Step::EnterIds, Step::ChooseFile, Step::Check })
            QTest::newRow(qPrintable(SetupModel::stepTitle(step))) << int(step);
    }

    void setupGuideIsWhole()
    {
        QFETCH(int, step);
        if (!censusShard().takes(0))
            QSKIP("The setup guide is seen by the first part of the census");
        CensusWindow &window = windowFor(Shape::demo);
        SetupWindow setup;
        auto *model = new SetupModel(*window.state, false);
        auto *guide = new SetupGuideView(*window.state, nullptr, *window.store, {}, model);
        auto *layout = new QVBoxLayout(&setup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(guide);
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        model->setStep(SetupModel::Step(step));
        QVERIFY2(settleWidgets(&setup), "the setup guide never stood still");
        QStringList faults;
        for (const QString &fault : layoutFaults(&setup))
            faults.append(QStringLiteral("setup guide > ") + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(": ") + fault);
        QVERIFY2(faults.isEmpty(), faultReport(faults).constData());
    }
};

VELMORA_TEST_MAIN(tst_LayoutCensus)
#include "tst_LayoutCensus.moc"
