#pragma once

#include "design/KeyedColumn.h"
#include "pages/top10/Top10Summary.h"

#include <QWidget>

class QShortcut;
class QVBoxLayout;

namespace velmora::top10 {

class Top10Content;

// What the user picked on the Top 10 page; it survives every new payload.
struct Top10ViewState
{
    std::optional<QString> filter; // the app the page is narrowed to; none for every app
    bool showAll = false; // the Changes card lists every move
    friend bool operator==(const Top10ViewState &, const Top10ViewState &) = default;
};

// Everything the page's body draws from: its apps, both views of every app once they are in, and
// what the user picked.
struct Top10PageInput
{
    QList<TrackedApp> apps;
    QHash<QString, Top10Payload> releases;
    QHash<QString, ranks::RankCompareData> compare;
    bool hasData = false;
    Top10ViewState state;
    friend bool operator==(const Top10PageInput &, const Top10PageInput &) = default;
};

// The Top 10 page's body for every app's release columns and comparison: the empty state, or the
// headline, tiles, changes, insights, the counts by release and one release grid per shown app. Each
// block is made once; a grid stays as long as its app is shown and is fed the app's new columns and
// terms, so its followed search and its scroll stay. Esc ends the following in every grid.
class Top10Page final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10Page)

public:
    explicit Top10Page(QWidget *parent = nullptr);

    void setInput(const Top10PageInput &input);
    const Top10PageInput &input() const { return m_input; }

    Top10Summary summary() const;
    bool hasData() const { return m_input.hasData; }
    // The shown grids, in page order.
    QList<Top10Content *> grids() const;

signals:
    void filterPicked(const std::optional<QString> &filter);
    void showAllPicked(bool showAll);

private:
    class PositionsCard;

    void render();
    void updateEscape();

    Top10PageInput m_input;
    bool m_rendered = false;
    QVBoxLayout *m_layout;
    KeyedWidgets m_blocks;
    // What the headline and the tiles were last fed from: every app, whatever the filter.
    std::optional<Top10Inputs> m_allFed;
    QShortcut *m_escape;
};

} // namespace velmora::top10
