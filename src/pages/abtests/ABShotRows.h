#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABTest.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class IconImageCache;
}

namespace velmora::abtests {

// The treatment compared with the original: the first of the test's treatments that has screenshots.
QString shownTreatmentName(const ABTest &test);

// The screenshots of the original and one treatment side by side, position by position, with the
// insight's headline, notes and verdict once it is ready. A click on a thumbnail asks to zoom there.
// Fed again, each row is kept by its pair of screenshots: the insight arriving changes the header and
// the summary in place, redraws the rows' notes, and leaves the thumbnails (and the pointer over them)
// alone.
class ABShotRows final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABShotRows)

public:
    struct Input
    {
        ABTest test;
        std::optional<ABInsightState> insight;
        friend bool operator==(const Input &, const Input &) = default;
    };

    ABShotRows(IconImageCache *cache, std::function<void(int position)> onZoom, QWidget *parent = nullptr);
    ABShotRows(const ABTest &test, const std::optional<ABInsightState> &state, IconImageCache *cache,
        std::function<void(int position)> onZoom, QWidget *parent = nullptr);

    void setInput(const Input &input);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Row;
    class Header;
    class Summary;

    std::optional<Input> m_input;
    IconImageCache *m_cache;
    std::function<void(int)> m_onZoom;
    Header *m_header;
    DrawnBlock<QString> *m_legend;
    QWidget *m_rowsHolder;
    KeyedColumn<Row> m_rows;
    Summary *m_summary;
};

} // namespace velmora::abtests
