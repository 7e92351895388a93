#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/ByCountryModel.h"
#include "store/OverviewPeriod.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class GrowthCard;
class RDLink;
class TextLabel;
}

namespace velmora::ratings {

class ByCountryBar;

// One country of the by-country card: a plain button that narrows the page to it (or back).
class ByCountryRowButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByCountryRowButton)

public:
    ByCountryRowButton(const ByCountryRow &row, QWidget *parent = nullptr);
    const ByCountryRow &row() const { return m_row; }
    // Shows another row's figures in the same widgets.
    void setRow(const ByCountryRow &row);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showRow();

    ByCountryRow m_row;
    TextLabel *m_flag;
    TextLabel *m_name;
    ByCountryBar *m_bar;
    TextLabel *m_count;
    TextLabel *m_average;
};

// "By country": the period's new ratings per App Store country, the first 8 until asked for all; a
// click picks the page's country. Fed again, it keeps a row per country and "All" as the user left it.
class ByCountry final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByCountry)

public:
    // What the card draws: the period's countries and the picked one.
    struct Input
    {
        std::vector<RatingsCountryAdd> countries;
        std::optional<QString> selected;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const Payload &data, OverviewPeriod period);

    explicit ByCountry(const Input &input, QWidget *parent = nullptr);
    ByCountry(const Payload &data, OverviewPeriod period, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    void setInput(const Payload &data, OverviewPeriod period);
    bool showsAll() const { return m_all; }
    void setShowsAll(bool all);
    // In the order shown.
    QList<ByCountryRowButton *> rows() const;
    RDLink *toggle() const { return m_toggle; }

signals:
    // The page's country to ask for (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    void fill();

    Input m_input;
    bool m_all = false;
    GrowthCard *m_card;
    TextLabel *m_heading;
    QWidget *m_empty;
    TextLabel *m_emptyText;
    QWidget *m_rows;
    KeyedWidgets m_keyedRows;
    QWidget *m_toggleRow;
    RDLink *m_toggle;
};

} // namespace velmora::ratings
