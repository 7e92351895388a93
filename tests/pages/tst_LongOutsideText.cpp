// Pages fed a megabyte where a name, a search, a review or a note should be: they settle, and what they
// lay out and paint of it is cut to the kit's bound. Shaping a megabyte of colour emoji takes minutes, so
// a page that lays one out whole does not get here in the test's time.
#include "design/PlainText.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "support/TestMain.h"
#include "support/pages/DemoPageRig.h"

#include <QJsonArray>
#include <QPainterPath>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QTest>
#include <QTextItem>

using namespace velmora;
using namespace velmora::test;

namespace {

// Every text item a widget paints, as it reaches the paint engine.
class PaintedTextRecorder final : public QPaintEngine
{
public:
    PaintedTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class PaintedTextDevice final : public QPaintDevice
{
public:
    explicit PaintedTextDevice(QSize size) : m_size(size) { }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable PaintedTextRecorder m_engine;
};

// A megabyte of words and flags after a marker the page's text can be found by.
QString megabyteText(int index)
{
    static const QString words = QString::fromUtf8("Longword \xF0\x9F\x87\xBA\xF0\x9F\x87\xB8 &<b>x</b> ").repeated((1 << 20) / 24);
    return QStringLiteral("Meganame") + QString::number(index) + QLatin1Char(' ') + words;
}

// The answer with the first string under each of `keys` (a member, or an element of a list member), at
// any depth, made a megabyte long; `keys` is left with those it found none under.
QJsonValue stretched(const QJsonValue &value, QStringList &keys, const QString &under = {})
{
    if (value.isString() && keys.removeOne(under))
        return megabyteText(int(keys.size()));
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array.replace(i, stretched(array.at(i), keys, under));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = stretched(it.value(), keys, it.key());
        return object;
    }
    return value;
}

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

} // namespace

class tst_LongOutsideText final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void megabyteFieldsAreCut_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("allApps");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("countries: searches, country names, headline")
            << int(AppSection::countries) << false << QStringLiteral("countries") << QStringList { QStringLiteral("term"), QStringLiteral("name"), QStringLiteral("headline") };
        QTest::newRow("ratings: reviews and posts")
            << int(AppSection::ratings) << false << QStringLiteral("ratings")
            << QStringList { QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("author"), QStringLiteral("posts"), QStringLiteral("release") };
        QTest::newRow("rankings of all apps: searches and what they are compared with")
            << int(AppSection::rankings) << true << QStringLiteral("rankings") << QStringList { QStringLiteral("term"), QStringLiteral("label"), QStringLiteral("name"), QStringLiteral("difficulty") };
        QTest::newRow("words: field texts and searches")
            << int(AppSection::metadata) << false << QStringLiteral("metadata")
            << QStringList { QStringLiteral("text"), QStringLiteral("term"), QStringLiteral("word") };
        QTest::newRow("recommendations: suggested and live wordings")
            << int(AppSection::recommendations) << false << QStringLiteral("recommendations")
            << QStringList { QStringLiteral("suggested"), QStringLiteral("current") };
        QTest::newRow("releases: versions")
            << int(AppSection::releases) << false << QStringLiteral("releases") << QStringList { QStringLiteral("version") };
        QTest::newRow("pairs: wordings and their notes")
            << int(AppSection::wording) << false << QStringLiteral("wording")
            << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("term"), QStringLiteral("note"), QStringLiteral("phrase"),
                             QStringLiteral("message") };
    }

    void megabyteFieldsAreCut()
    {
        QFETCH(int, section);
        QFETCH(bool, allApps);
        QFETCH(QString, view);
        QFETCH(QStringList, keys);
        DemoPageRig rig;
        QVERIFY(rig.open());
        Page &page = rig.make(AppSection(section), allApps);
        QVERIFY(rig.settle());
        const QString appId = rig.ownApps().constFirst().id;
        QStringList missing = keys;
        const QJsonObject answer = stretched(rig.answer(appId, view), missing).toObject();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the answer holds no ") + missing.join(QStringLiteral(", "))));
        rig.serve(appId, view, answer);
        QVERIFY(rig.refresh());

        PaintedTextDevice device(page.size());
        static_cast<QWidget &>(page).render(&device); // the page's own render() hides the widget's
        QStringList shown = device.texts();
        for (const TextLabel *label : page.findChildren<TextLabel *>())
            shown.append(label->text());
        for (const SelectableText *text : page.findChildren<SelectableText *>())
            shown.append(text->text());
        qsizetype longest = 0;
        for (const QString &text : std::as_const(shown))
            longest = std::max(longest, codePoints(text));
        QVERIFY2(longest <= kLongestShownText + 1, qPrintable(QString::number(longest)));
        // The page shows the long texts (cut), not only its own.
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](const QString &text) { return text.contains(QStringLiteral("Meganame"), Qt::CaseInsensitive); }),
                 qPrintable(shown.mid(0, 40).join(QStringLiteral(" | "))));
    }
};

VELMORA_TEST_MAIN(tst_LongOutsideText)
#include "tst_LongOutsideText.moc"
