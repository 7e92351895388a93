// Puts the demo into the ready state without walking the setup guide: the development service's
// token and an App Store Connect key from a .p8 file go into the secret store, the account's address
// into the settings. For screenshots and launch measurements against tools/devservice only.
#include "platform/Settings.h"
#include "appstoreconnect/KeychainStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

using namespace velmora;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: velmora-demostate <folder>/AuthKey_<KEY ID>.p8\n");
        return 2;
    }
    const QString path = arguments.at(1);
    const auto name = QRegularExpression(QStringLiteral("^AuthKey_([A-Z0-9]{10})\\.p8$")).match(QFileInfo(path).fileName());
    QFile file(path);
    if (!name.hasMatch() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmora-demostate: cannot read an AuthKey_<KEY ID>.p8 file at %s\n", qPrintable(path));
        return 1;
    }

    // The same values the development service hands out and accepts.
    const QList<std::pair<SecretKey, QString>> secrets {
        { SecretKey::Token, QStringLiteral("dev-token-demo") },
        { SecretKey::IssuerId, QStringLiteral("00000000-0000-4000-8000-000000000000") },
        { SecretKey::KeyId, name.captured(1) },
        { SecretKey::PrivateKey, QString::fromUtf8(file.readAll()) },
    };
    // Written one after another while the event loop runs, so that a locked keyring's unlock prompt
    // can answer.
    KeychainStore store;
    int next = 0;
    std::function<void()> writeNext = [&] {
        if (next == secrets.size()) {
            FileSettings().setValue(SettingKey::accountEmail, QStringLiteral("demo@velmora.test"));
            return QCoreApplication::exit(0);
        }
        const auto &[key, value] = secrets.at(next++);
        store.writeThen(value, key, [&](SecretWrite written) {
            QMetaObject::invokeMethod(&app, [&, written] {
                if (!written) {
                    std::fprintf(stderr, "velmora-demostate: the secret store refused a write: %s\n",
                                 qPrintable(written.error().description()));
                    return QCoreApplication::exit(1);
                }
                writeNext();
            });
        });
    };
    QMetaObject::invokeMethod(&app, writeNext, Qt::QueuedConnection);
    return app.exec();
}
