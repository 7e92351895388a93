#include "pages/opportunities/SearchesTable.h"

#include "design/BareBoxes.h"
#include "design/ShowMoreButton.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/shared/ListingParts.h"

#include <QSet>
#include <QVBoxLayout>

namespace velmora::opportunities {

SearchesTableEntry::SearchesTableEntry(Open open, QWidget *parent)
    : QWidget(parent), m_open(std::move(open)), m_line(new Hairline(this))
{
    setObjectName(QStringLiteral("searchEntry"));
    auto *column = bareColumn(this, 0);
    column->addWidget(m_line);
}

void SearchesTableEntry::setInput(const OppItem &item, bool showIcon, bool first)
{
    m_line->setVisible(!first);
    m_item = item;
    const KeywordRow::Input input{item.row, showIcon ? std::optional<TrackedApp>(item.app) : std::nullopt};
    if (m_row) {
        m_row->setInput(input);
        return;
    }
    m_row = new KeywordRow(input, this);
    connect(m_row, &QAbstractButton::clicked, this, [this] {
        if (m_open)
            m_open(m_item);
    });
    layout()->addWidget(m_row);
    m_row->show();
}

SearchesTable::SearchesTable(Open open, std::function<void(bool)> showAll, QWidget *parent)
    : QWidget(parent), m_open(std::move(open)), m_column(bareColumn(this, 0)), m_footer(new QWidget(this))
{
    setObjectName(QStringLiteral("searchesTable"));
    m_footer->setObjectName(QStringLiteral("rowsFooter"));
    auto *footer = bareColumn(m_footer, 0);
    footer->addWidget(new Hairline(m_footer));
    footer->addSpacing(8);
    m_toggle = new ShowMoreButton(0, m_footer);
    m_toggle->setObjectName(QStringLiteral("rowsToggle"));
    // Only a click is the user's: the table sets the checked state itself on every input.
    connect(m_toggle, &QAbstractButton::clicked, this, [showAll = std::move(showAll)](bool on) {
        if (showAll)
            showAll(on);
    });
    footer->addWidget(m_toggle);
    footer->addSpacing(8);
    m_column->addWidget(m_footer);
    m_footer->hide();
    // The column titles and their hairline stand above the rows.
    m_entries.setPlacer(boxPlacer(m_column, 2));
}

void SearchesTable::setInput(const QList<OppItem> &rows, bool showIcons, bool showAll)
{
    if (!m_header || showIcons != m_headerIcons) {
        auto *header = new TableHeader(showIcons, this);
        if (m_header) {
            retireWidget(m_header);
        } else {
            m_headerLine = new Hairline(this);
            m_column->insertWidget(0, m_headerLine);
        }
        m_header = header;
        m_headerIcons = showIcons;
        m_column->insertWidget(0, header);
    }
    const QList<OppItem> shown = shownOppRows(rows, showAll);
    // A search listed twice is shown once, in its first place.
    QStringList keys;
    QSet<QString> seen;
    for (const OppItem &item : shown) {
        const QString key = item.id();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        SearchesTableEntry *entry = m_entries.ensure(key, [this] { return new SearchesTableEntry(m_open, this); });
        entry->setInput(item, showIcons, keys.isEmpty());
        // Shown now rather than on the layout's later turn, so the card's new height is known at once.
        entry->show();
        keys.append(key);
    }
    m_entries.reconcile(keys);
    // The columns are cut alike in every row and the header, to what the widest cells need.
    OppColumnNeeds needs = m_header->titleNeeds();
    const QList<KeywordRow *> shownRows = this->rows();
    for (const KeywordRow *row : shownRows)
        needs.widen(row->face().needs);
    m_header->setColumnNeeds(needs);
    for (KeywordRow *row : shownRows)
        row->setColumnNeeds(needs);
    m_needs = needs;
    showHeader();
    m_footer->setVisible(oppRowsNeedToggle(rows.size()));
    m_toggle->setTotal(rows.size());
    m_toggle->setChecked(showAll);
}

void SearchesTable::showHeader()
{
    // Stacked rows have no columns to title.
    const bool columns = !oppRowStacks(m_needs, m_headerIcons, width());
    m_header->setVisible(columns);
    m_headerLine->setVisible(columns);
}

void SearchesTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_header)
        showHeader();
}

QList<KeywordRow *> SearchesTable::rows() const
{
    QList<KeywordRow *> rows;
    for (const SearchesTableEntry *entry : m_entries.widgets())
        rows.append(entry->row());
    return rows;
}

} // namespace velmora::opportunities
