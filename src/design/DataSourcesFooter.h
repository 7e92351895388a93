#pragma once

#include "design/KeyedColumn.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>


class QTimer;

namespace velmora {

class AdaptiveGridLayout;
class TextLabel;

struct DataSourceItem
{
    QString title; // also the item's identity
    QString symbol;
    QString line;
    bool fresh = false;
    friend bool operator==(const DataSourceItem &, const DataSourceItem &) = default;
};

// "Data sources" with when the data was last loaded and a refresh link, then one small card per source
// with a green (fresh) or amber dot. The "Updated" text is rewritten every 60 seconds while shown.
class DataSourcesFooter final : public QWidget
{
    Q_OBJECT

public:
    // What the footer draws: its sources, and when the data was last brought up to date (none leaves
    // the "Updated" text out).
    struct Input
    {
        std::vector<DataSourceItem> items;
        std::optional<QDateTime> updated;
        friend bool operator==(const Input &, const Input &) = default;
    };

    DataSourcesFooter(const std::vector<DataSourceItem> &items, const std::optional<QDateTime> &updated,
                      std::function<void()> refresh, QWidget *parent = nullptr);
    // A footer fed later through setInput.
    explicit DataSourcesFooter(std::function<void()> refresh, QWidget *parent = nullptr);

    // An equal input does nothing; otherwise the texts change in place: a source's card stays for its
    // title and takes its new line, a new source gets a card and a gone one's card goes. The refresh
    // link stays, focus and all.
    void setInput(const Input &input);
    const Input &input() const { return m_input; }
    // The clock the relative time is measured against (tests set a fixed one).
    void setNow(std::function<QDateTime()> now);
    QString updatedText() const;

private:
    void refreshUpdatedText();
    void setItems(const std::vector<DataSourceItem> &items);

    Input m_input;
    std::function<QDateTime()> m_now;
    TextLabel *m_updatedLabel;
    QTimer *m_timer;
    AdaptiveGridLayout *m_cards;
    // One card per source, by its title.
    KeyedWidgets m_cardWidgets;
};

} // namespace velmora
