#pragma once

#include "pages/top10/Top10Grid.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;

namespace velmora::top10 {

// Where everything of one app's release grid goes, from the grid's tables and a text measure:
// column widths grow past 172 for a long term or header, rows take the heights of the tallest cell.
struct Top10GridLayout
{
    struct Chip
    {
        QString id;
        qsizetype column = 0;
        QRectF rect;
        bool out = false;
        int rank = 0; // 1 to 10 for a rank chip
        qsizetype index = 0; // in its cell
    };

    std::vector<qreal> columnLeft;
    std::vector<qreal> columnWidth;
    std::array<qreal, 10> rowTop {};
    std::array<int, 10> rowHeight {};
    bool outRow = false;
    qreal outTop = 0;
    int outHeight = 0;
    QSizeF size;
    std::vector<Chip> chips;

    // The followed search's chip in each column, for the connectors.
    std::map<qsizetype, QRectF> followedChips(const std::optional<QString> &followed) const;
};

// Widths of chip texts in the chip font (tests pass a fixed measure).
using TextMeasure = std::function<qreal(const QString &)>;
Top10GridLayout layoutTop10Grid(const Top10GridModel &model, const std::optional<QString> &followed, const TextMeasure &measure);
QString rankChipText(const RankChip &chip);

// The release columns of one app: a label column "#", 1 to 10 and "Out", then one column per release
// (oldest first, the newest tinted) that scrolls sideways. A click on a chip follows its search:
// its chips are outlined and joined across neighbouring columns, the others fade, and a banner above
// the grid ends it (Esc too: the page around the grids ends every following at once).
class Top10Content final : public QWidget
{
    Q_OBJECT

public:
    Top10Content(const QList<ReleaseColumn> &columns, const QList<Top10Keyword> &keywords, QWidget *parent = nullptr);

    // New columns or terms for the same app: the followed search stays followed while its id is among
    // the keywords, and the columns keep their scroll.
    void setInput(const QList<ReleaseColumn> &columns, const QList<Top10Keyword> &keywords);

    const Top10GridModel &model() const { return m_model; }
    std::optional<QString> followed() const { return m_model.validPicked(m_picked); }
    void togglePick(const QString &id);
    // Ends the following, as the banner and Esc do; nothing when nothing is followed.
    void endFollowing();
    QPushButton *banner() const { return m_banner; }
    QWidget *columnsView() const { return m_columns; }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void pickedChanged();

private:
    void refresh();

    Top10GridModel m_model;
    std::optional<QString> m_picked;
    QPushButton *m_banner;
    QWidget *m_frame;
    QWidget *m_labels;
    QWidget *m_columns;
    QScrollArea *m_scroll;
};

} // namespace velmora::top10
