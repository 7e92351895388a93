#pragma once

#include "pages/keywords/CountriesModel.h"

#include <QWidget>


namespace velmora {
class ChunkedColumn;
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
    void setCounts(std::int64_t top10, std::int64_t checked);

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
    void setBest(const QList<CountryStat::Best> &best);
    QString plainText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CountryStat::Best> m_best;
    std::vector<Run> m_runs;
};

// The countries of one or several apps, in the order given: header, then one row per country with
// its counts, median and best searches, and a last cell that is a muted tag or a remove button. Rows are
// keyed by app and country: a new input updates the kept rows in place and retires those that left.
class StatTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatTable)

public:
    struct Row
    {
        StatRow row;
        // The tag in the last cell ("Home", "Baseline"), when there is one.
        QString tag;
        // A button in the last cell that asks to stop tracking the country (in place of a tag).
        bool removable = false;
        friend bool operator==(const Row &, const Row &) = default;
    };
    struct Input
    {
        QList<Row> rows;
        // The app's icon before each row, for a table of several apps.
        bool showIcons = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit StatTable(const QString &firstHeader, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

signals:
    // The remove button of the row was clicked.
    void removeClicked(const StatRow &row);

private:
    Input m_input;
    QWidget *m_iconHeader;
    ChunkedColumn *m_rows;
};

} // namespace velmora::keywords
