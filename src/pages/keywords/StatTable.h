#pragma once

#include "pages/keywords/CountriesModel.h"

#include <QWidget>

#include <functional>

namespace velmora {
class TextLabel;
}

namespace velmora::keywords {

// A small muted label beside a row ("Home", "Baseline", "Checking…").
TextLabel *makeCountryTag(const QString &text, QWidget *parent = nullptr);

// The day a country was last checked, as its table row shows it.
QString checkedOnText(const std::optional<QString> &checkedOn);

// The top-10 share of a country as a 54 × 6 capsule on the track colour.
class Top10Bar final : public QWidget
{
    Q_OBJECT

public:
    Top10Bar(std::int64_t top10, std::int64_t checked, QWidget *parent = nullptr);
    qreal fillWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int64_t m_top10;
    std::int64_t m_checked;
};

// A country's best searches ("term #rank, term #rank"), ranks in their band's style, at most two lines.
class BestList final : public QWidget
{
    Q_OBJECT

public:
    struct Run
    {
        QString text;
        DynamicColor colour;
        QFont::Weight weight = QFont::Normal;
    };

    explicit BestList(const QList<CountryStat::Best> &best, QWidget *parent = nullptr);
    static std::vector<Run> runs(const QList<CountryStat::Best> &best);
    QString plainText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Run> m_runs;
};

// The countries of one or several apps, in the order given: header, then one row per country with
// its counts, median and best searches; the last column is the caller's.
class StatTable final : public QWidget
{
    Q_OBJECT

public:
    using Trailing = std::function<QWidget *(const StatRow &row)>;

    StatTable(const QString &firstHeader, const QList<StatRow> &rows, bool showIcons, const Trailing &trailing,
              QWidget *parent = nullptr);

    const QList<StatRow> &rows() const { return m_rows; }

private:
    QList<StatRow> m_rows;
};

} // namespace velmora::keywords
