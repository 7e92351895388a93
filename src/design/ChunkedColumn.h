#pragma once

#include "design/KeyedColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace velmora {

// A long column of keyed rows, one under another with a hairline between each two. Each row is made once
// for its key (a data id, never a position) and kept until its key leaves; a leaving row is retired.
// The rows sit in chunks of a fixed count rather than side by side under one parent: Qt walks a
// widget's siblings when it shows, moves or paints one, so thousands of siblings cost the square of
// their number. The hairlines are painted in the gaps, so they add no widget per row.
class ChunkedColumn final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChunkedColumn)

public:
    explicit ChunkedColumn(QWidget *parent = nullptr);

    QWidget *find(const QString &key) const { return m_rows.find(key); }
    // The key's row; made by `make(parent)` when the key has none. The row shows once placed by reconcile.
    template<class W, class Make>
    W *ensure(const QString &key, Make make)
    {
        return static_cast<W *>(m_rows.ensure(key, [&]() -> QWidget * { return make(nextChunk()); }));
    }
    // Retires the rows whose keys are not in `keys` and places the others in the order of `keys`.
    void reconcile(const QStringList &keys);

    QList<QWidget *> rows() const { return m_rows.widgets(); }
    QStringList keys() const { return m_rows.keys(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *chunkAt(qsizetype index);
    QWidget *nextChunk();
    void place(const QList<QWidget *> &ordered);

    QList<QWidget *> m_chunks;
    qsizetype m_madeSincePlaced = 0;
    KeyedWidgets m_rows;
};

} // namespace velmora
