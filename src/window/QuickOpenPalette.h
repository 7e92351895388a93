#pragma once

#include "window/QuickOpenMatching.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class MainStore;

// The floating palette: a search field over a grouped list of results, driven by the keyboard and
// the pointer. A new palette is made for every opening, so it keeps nothing between openings.
class QuickOpenPalette final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickOpenPalette)

public:
    QuickOpenPalette(MainStore &store, QuickOpenSource source, const QString &initialQuery, std::function<void()> close,
                     QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    int highlighted() const { return m_highlighted; }
    QList<QuickOpenItem> results() const;
    void activate();
    void moveHighlight(int delta);
    void activateRow(int index);
    void setHighlighted(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Tab stays in the palette: the window behind is dimmed while it is up.
    bool focusNextPrevChild(bool next) override;

private:
    // Puts the current results into the list's kept rows: a row per item key, made when its key first
    // shows and updated in place after, so the list's scroll and highlight stay while answers arrive.
    void renderList();
    // Fills the search rows app by app, from the app at `next` on.
    void loadSearches(qsizetype next = 0);

    MainStore &m_store;
    QuickOpenSource m_source;
    std::function<void()> m_close;
    QLineEdit *m_field;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_column;
    QLabel *m_none;
    QHash<int, QLabel *> m_headers; // by kind
    QHash<QString, QWidget *> m_rowsByKey;
    QList<QWidget *> m_rows; // in result order
    int m_highlighted = 0;
    bool m_loadStarted = false;
};

} // namespace velmora
