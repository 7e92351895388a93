#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

// Which views were marked stale and not fetched since. The marks live apart from the cached bytes, so
// an answer the memory let go and that comes back from disk (dated by its file) stays stale until a
// fetch of its key succeeds. A mark covers every key that begins with its prefix; the empty prefix
// covers all keys.
class StaleMarks final
{
public:
    void mark(const QString &prefix);
    void markAll() { mark(QString()); }
    // A fetch of key succeeded: no earlier mark covers it any more.
    void fetched(const QString &key);
    bool isStale(const QString &key) const;
    void clear();

private:
    struct Mark
    {
        QString prefix;
        quint64 order = 0;
    };

    quint64 m_order = 0;
    QList<Mark> m_marks;
    QHash<QString, quint64> m_fetched; // key -> order of its last successful fetch
};

} // namespace velmora
