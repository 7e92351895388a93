/*
 * Checks a helper that records the widgets below a root and later names those that went and those
 * that were made. Each row holds a change to apply to a small page, along with the paths expected
 * on either side. The census is taken before the change, and pending deletions are carried out
 * before it is asked.
 */
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace velmora::test;

namespace {

// A page: a body holding a title and a field, and a footer.
struct CensusPage
{
    // The root is a direct member and deletes its children when the page ends, so the raw pointers
    // below own nothing.
    QWidget root;
    QWidget *body = new QWidget(&root);
    QLabel *title = new QLabel(body);
    // The field gets no object name, so its path shows the class alone.
    QLineEdit *field = new QLineEdit(body);
    QLabel *footer = new QLabel(&root);
    // Holds a widget that a change has detached from the root, which would otherwise have no owner
    // left.
    std::unique_ptr<QWidget> takenOut;

    CensusPage()
    {
        body->setObjectName(QStringLiteral("body"));
        title->setObjectName(QStringLiteral("title"));
        footer->setObjectName(QStringLiteral("footer"));
    }
};

using Change = std::function<void(CensusPage &)>;

} // namespace

// The macro must stand at global scope, outside the unnamed namespace, and before Change is used
// as a column type.
Q_DECLARE_METATYPE(Change)

class tst_WidgetCensus : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatWasMadeAndWhatWent_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("born");
        // A path starts below the root and joins the steps with slashes, each being the class and,
        // if there is one, "#" and the object name.
        const QString title = QStringLiteral("QWidget#body/QLabel#title");
        QTest::newRow("nothing touched") << Change([](CensusPage &) { }) << QStringList() << QStringList();
        QTest::newRow("texts changed in place") << Change([](CensusPage &p) {
            p.title->setText(QStringLiteral("new"));
            p.field->setText(QStringLiteral("draft"));
        }) << QStringList() << QStringList();
        QTest::newRow("a label deleted later") << Change([](CensusPage &p) { p.title->deleteLater(); })
                                               << QStringList { title } << QStringList();
        // The new label has the same path as the old one and is still reported on both sides, so
        // widgets are told apart as objects and not by path.
        QTest::newRow("a label made again under its name") << Change([](CensusPage &p) {
            delete p.title;
            (new QLabel(p.body))->setObjectName(QStringLiteral("title"));
        }) << QStringList { title } << QStringList { title };
        QTest::newRow("a block taken out of the page")
            << Change([](CensusPage &p) {
                   p.footer->setParent(nullptr);
                   p.takenOut.reset(p.footer);
               })
            << QStringList { QStringLiteral("QLabel#footer") } << QStringList();
        QTest::newRow("a nameless widget added deep") << Change([](CensusPage &p) { new QLabel(p.body); })
                                                      << QStringList() << QStringList { QStringLiteral("QWidget#body/QLabel") };
        // The old body takes its title and field with it. The new one has no field, so QLineEdit
        // appears only among the gone.
        QTest::newRow("the body rebuilt") << Change([](CensusPage &p) {
            p.body->deleteLater();
            auto *body = new QWidget(&p.root);
            body->setObjectName(QStringLiteral("body"));
            (new QLabel(body))->setObjectName(QStringLiteral("title"));
        }) << QStringList { QStringLiteral("QWidget#body"), title, QStringLiteral("QWidget#body/QLineEdit") }
                                          << QStringList { QStringLiteral("QWidget#body"), title };
    }
    void namesWhatWasMadeAndWhatWent()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, born);
        CensusPage page;
        WidgetCensus census(&page.root);
        change(page);
        // deleteLater() merely posts an event, and no event loop runs between the change and the
        // checks. Without this call the old widgets would still be there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), gone);
        QCOMPARE(census.born(), born);
    }
};

VELMORA_TEST_MAIN(tst_WidgetCensus)
#include "tst_WidgetCensus.moc"
