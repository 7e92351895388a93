#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace velmora::keywords {

// The colour and weight of a rank's band: top 3 accent and semibold, top 10 accent, up to 50 ink,
// beyond secondary; no rank muted.
struct RankStyle
{
    DynamicColor colour;
    QFont::Weight weight = QFont::Normal;
};
RankStyle rankStyle(const std::optional<std::int64_t> &rank);

// "#12", "12" or the empty text; plain digits, never grouped.
QString rankTextString(const std::optional<std::int64_t> &rank, bool hash, const QString &empty);

// A rank in its band's colour and weight, on the given font size, digits monospaced.
class RankText final : public QWidget
{
    Q_OBJECT

public:
    RankText(const std::optional<std::int64_t> &rank, bool hash, const QString &empty, qreal size, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    RankStyle style() const { return m_style; }
    void setRank(const std::optional<std::int64_t> &rank);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;

    bool m_hash;
    QString m_empty;
    QString m_text;
    RankStyle m_style;
    qreal m_size;
    Qt::Alignment m_alignment = Qt::AlignRight | Qt::AlignVCenter;
};

} // namespace velmora::keywords
