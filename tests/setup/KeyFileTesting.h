#pragma once

#include "setup/SetupModel.h"
#include "support/ThrowawayKey.h"

#include <QFile>
#include <QTemporaryDir>

namespace velmora::test {

// Answers every file question with `answer` (nothing: the user cancelled) and keeps what it was asked.
struct FakeKeyFilePicker final : KeyFilePicker
{
    std::optional<QString> answer;
    QString message;
    QString startFolder;

    void pickFile(const QString &asked, const QString &, const QString &folder, QObject *, Picked picked) override
    {
        message = asked;
        startFolder = folder;
        picked(answer);
    }
};

// Writes `bytes` to the file `name` in `dir` and answers its path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write test file");
    file.write(bytes);
    return path;
}

// A valid key padded with trailing line breaks to exactly `size` bytes.
inline QByteArray keyOfSize(qsizetype size)
{
    QByteArray key = ThrowawayKey::generate().pkcs8Pem().toUtf8();
    if (key.size() < size)
        key.append(QByteArray(size - key.size(), '\n'));
    return key;
}

} // namespace velmora::test
