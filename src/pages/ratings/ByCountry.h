#pragma once

#include "pages/ratings/ByCountryModel.h"
#include "store/OverviewPeriod.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class RDLink;
}

namespace velmora::ratings {

// One country of the by-country card: a plain button that narrows the page to it (or back).
class ByCountryRowButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByCountryRowButton)

public:
    ByCountryRowButton(const ByCountryRow &row, QWidget *parent = nullptr);
    const ByCountryRow &row() const { return m_row; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ByCountryRow m_row;
};

// "By country": the period's new ratings per App Store country, the first 8 until asked for all; a
// click picks the page's country.
class ByCountry final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByCountry)

public:
    ByCountry(const Payload &data, OverviewPeriod period, QWidget *parent = nullptr);
    // New data keeps "All" as the user left it.
    void setInput(const Payload &data, OverviewPeriod period);
    bool showsAll() const { return m_all; }
    void setShowsAll(bool all);
    QList<ByCountryRowButton *> rows() const;
    RDLink *toggle() const { return m_toggle; }

signals:
    // The page's country to ask for (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    void fill();

    Payload m_data;
    OverviewPeriod m_period = OverviewPeriod::month;
    bool m_all = false;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_rows = nullptr;
    RDLink *m_toggle = nullptr;
};

} // namespace velmora::ratings
