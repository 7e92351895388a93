#pragma once

#include "design/PickButton.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/RevMix.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace velmora {
class AdaptiveGridLayout;
class TextLabel;
}

namespace velmora::paying {

class MixBar;

// One kind's tile of the customer mix: its count, what it brings in, and whether its list is open.
class MixKindTile final : public PickButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MixKindTile)

public:
    MixKindTile(CustomerKind kind, QWidget *parent = nullptr);
    void setFigures(const RevMix &mix, OverviewPeriod period, bool picked);
    CustomerKind kind() const { return m_kind; }
    QString labelText() const;
    QString countText() const;
    QString detailText() const;
    // "+3 new", or empty when hidden; its tooltip says since when.
    QString addedText() const;
    TextLabel *addedBadge() const { return m_added; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomerKind m_kind;
    TextLabel *m_label;
    TextLabel *m_count;
    TextLabel *m_added;
    TextLabel *m_detail;
};

// "Customers now": how many customers are in a trial, on each plan and bought once, as a bar and a row
// of tiles. A tile opens the list of its customers under the card. The open list survives new input.
class CustomerMixSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerMixSection)

public:
    using Input = CustomerMixInput;

    explicit CustomerMixSection(QWidget *parent = nullptr);

    void setInput(const Input &input);
    std::optional<CustomerKind> picked() const { return m_picked; }
    // Opens the kind's list, or closes it when it is the open one.
    void toggle(CustomerKind kind);

    QList<MixKindTile *> tiles() const { return m_tiles; }
    MixBar *bar() const { return m_bar; }
    // The open list (a trial people card or a customers table card), or null.
    QWidget *pickedList() const { return m_list; }
    QString billingRetryText() const;
    QString totalText() const;

private:
    void refresh();
    void refreshList();

    bool m_fed = false;
    Input m_input;
    std::optional<CustomerKind> m_picked;

    QVBoxLayout *m_layout;
    TextLabel *m_total;
    TextLabel *m_retry;
    MixBar *m_bar;
    AdaptiveGridLayout *m_tileRow;
    QList<MixKindTile *> m_tiles;
    QWidget *m_list = nullptr;
    // What the open list was made for.
    std::optional<CustomerKind> m_listKind;
    std::optional<QString> m_listTitle;
};

} // namespace velmora::paying
