#pragma once

#include "pages/shared/paying/ChurnMath.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class RDLink;
}

namespace velmora::paying {

class TallyRow;

// Labels with their counts as bars; a click on a row reports its label to the owner, which hands the
// pick back. Four rows until "more" is clicked; that flag and the hovered row survive new rows, each
// place keeping its row widget. A clickable row tells assistive tools what a click does and whether it
// is the picked one.
class TallyCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TallyCard)

public:
    using Toggle = std::function<void(const QString &label)>;

    TallyCard(const QString &title, Toggle toggle, QWidget *parent = nullptr);

    void setRows(const Tally &rows, qint64 total, const std::optional<QString> &picked);
    bool showsMore() const { return m_more; }
    // The labels of the rows shown, in order.
    QStringList shownLabels() const;
    // Clicks the shown row with this label (what a click with the pointer does).
    void clickRow(const QString &label);
    RDLink *moreButton() const { return m_moreButton; }

private:
    void showRows();

    Toggle m_toggle;
    Tally m_tally;
    qint64 m_total = 0;
    std::optional<QString> m_picked;
    bool m_more = false;
    bool m_shown = false;
    QVBoxLayout *m_list;
    RDLink *m_moreButton;
    // What the card's Tab chain holds ahead of the rows: the card's heading, or the card itself.
    QPointer<QWidget> m_aheadOfRows;
    QList<TallyRow *> m_rows;
};

} // namespace velmora::paying
