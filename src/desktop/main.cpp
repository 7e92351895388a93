#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>

// Until the application shell lands, the window only says which service it talks to.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));

    const QSettings settings;
    const QString service = settings.value(QStringLiteral("VelmoraBaseURL")).toString();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    auto *layout = new QVBoxLayout(&window);
    auto *title = new QLabel(QStringLiteral("Velmora"), &window);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    title->setFont(font);
    auto *address = new QLabel(QStringLiteral("Service: ") + (service.isEmpty() ? QStringLiteral("built-in") : service), &window);
    address->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(address);
    window.resize(480, 200);
    window.show();
    return app.exec();
}
