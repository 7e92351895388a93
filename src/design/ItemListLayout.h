#pragma once

#include <QLayout>
#include <QList>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

// The item bookkeeping of a layout that places its items by a rule of its own: a plain list in the
// order added. Its minimum is the largest minimum among the items that take room.
class ItemListLayout : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemListLayout)

public:
    explicit ItemListLayout(QWidget *parent = nullptr) : QLayout(parent) { }
    ~ItemListLayout() override;

    void addItem(QLayoutItem *item) override;
    // A layout of its own as the next item: its widgets belong to this layout's widget, with no widget
    // of their own around them.
    void addLayout(QLayout *layout);
    // The widget at `index` of the list (at the end past it), ahead of the items from there on.
    void insertWidget(int index, QWidget *widget);
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize minimumSize() const override;
    void invalidate() override;

protected:
    // The items that take room (a hidden widget takes none), in order.
    std::vector<QLayoutItem *> shownItems() const;
    // Layouts above ask the same widths again and again within one pass, and each answer asks every
    // item (a wrapped label lays out its text): a subclass keeps its last few heights for width here,
    // until the layout changes.
    std::optional<int> keptHeight(int width) const;
    int keepHeight(int width, int height) const;

private:
    struct HeightAt
    {
        int width = -1;
        int height = 0;
    };

    QList<QLayoutItem *> m_items;
    mutable std::array<HeightAt, 4> m_heights{};
    mutable std::size_t m_nextHeight = 0;
};

} // namespace velmora
