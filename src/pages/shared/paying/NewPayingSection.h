#pragma once

#include "pages/shared/paying/PeriodCardsModel.h"
#include "store/OverviewPeriod.h"

#include <QMap>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace velmora {
class RDSectionTitle;
class TextLabel;
}

namespace velmora::paying {

class TableCard;
class TallyCard;

// Who started paying in the period, counted four ways; each card's pick filters the other cards and the
// list of people. The picks and the list's show-all flag survive new input.
class NewPayingSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewPayingSection)

public:
    struct Input
    {
        RevRange range;
        OverviewPeriod period = OverviewPeriod::month;
        QList<TrackedApp> apps;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit NewPayingSection(QWidget *parent = nullptr);

    void setInput(const Input &input);
    const FacetPicks &picks() const { return m_picks; }
    void toggle(Facet facet, const QString &label);
    void clearPicks();

    TallyCard *card(Facet facet) const { return m_cards.value(facet); }
    TableCard *people() const { return m_people; }
    // The filter bar's chips, in facet order, and whether "Clear" shows.
    QStringList chipTexts() const;

private:
    void setPicks(const FacetPicks &picks);
    void refresh();
    void refreshChips();

    Input m_input;
    FacetPicks m_picks;
    bool m_fed = false;
    QString m_sentence;
    std::optional<FacetPicks> m_chipPicks; // the picks the chips show

    RDSectionTitle *m_title = nullptr;
    QMap<Facet, TallyCard *> m_cards;
    QWidget *m_filterBar;
    QHBoxLayout *m_filterLayout;
    TextLabel *m_filterCount;
    QList<QWidget *> m_chips;
    QWidget *m_clear;
    TableCard *m_people;
};

} // namespace velmora::paying
