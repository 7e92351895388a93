#pragma once

#include "design/KeyedColumn.h"
#include "pages/opportunities/KeywordRowFace.h"
#include "pages/opportunities/OppGroups.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class ShowMoreButton;
}

namespace velmora::opportunities {

class KeywordRow;
class TableHeader;

// One search's place in the table: the hairline above it (not above the first) and its row. The place
// is kept by the item's id and its row takes the item's new figures in place.
class SearchesTableEntry final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchesTableEntry)

public:
    using Open = std::function<void(const OppItem &item)>;

    SearchesTableEntry(Open open, QWidget *parent = nullptr);
    void setInput(const OppItem &item, bool showIcon, bool first);
    KeywordRow *row() const { return m_row; }

private:
    Open m_open;
    QWidget *m_line;
    KeywordRow *m_row = nullptr;
    OppItem m_item;
};

// The current group's searches under the column titles, at most fifteen unless opened, and the toggle
// under them when there are more; in a table too narrow for the columns, the rows stack without titles. Rows are kept by item id, so a refresh or a new pick keeps the rows
// that stay (and their hover and focus).
class SearchesTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchesTable)

public:
    using Open = SearchesTableEntry::Open;

    SearchesTable(Open open, std::function<void(bool)> showAll, QWidget *parent = nullptr);

    // `rows` are the current group's rows; the table shows the first fifteen of them unless `showAll`.
    void setInput(const QList<OppItem> &rows, bool showIcons, bool showAll);
    QList<KeywordRow *> rows() const;
    ShowMoreButton *toggle() const { return m_toggle; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The column titles and their hairline while the rows stand in columns.
    void showHeader();

    Open m_open;
    QVBoxLayout *m_column;
    TableHeader *m_header = nullptr;
    QWidget *m_headerLine = nullptr;
    bool m_headerIcons = false;
    OppColumnNeeds m_needs; // the widest cells of the rows shown
    KeyedColumn<SearchesTableEntry> m_entries;
    QWidget *m_footer;
    ShowMoreButton *m_toggle;
};

} // namespace velmora::opportunities
