#pragma once

#include <QLayout>
#include <QList>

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

protected:
    // The items that take room (a hidden widget takes none), in order.
    std::vector<QLayoutItem *> shownItems() const;

private:
    QList<QLayoutItem *> m_items;
};

} // namespace velmora
