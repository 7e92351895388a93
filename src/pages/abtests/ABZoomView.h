#pragma once

#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABTest.h"

#include <QDialog>

#include <optional>

class QHBoxLayout;
class QToolButton;

namespace velmora {
class IconImageCache;
class TextLabel;
}

namespace velmora::abtests {

// What the viewer shows: "Original" and every treatment that has screenshots.
QStringList zoomColumns(const ABTest &test);
// The most screenshots of any column.
int zoomPositionCount(const ABTest &test);
// A step from a position, kept between the first and the last position.
int steppedPosition(int position, int delta, int positionCount);

// One screenshot position of every variant side by side, sharper, with the insight's note beside
// them. The arrow buttons and keys step through the positions; Escape or the cross closes it.
class ABZoomView final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABZoomView)

public:
    ABZoomView(ABTest test, int position, std::optional<ABInsight> insight, IconImageCache *cache, QWidget *parent = nullptr);

    int position() const { return m_position; }
    void step(int delta);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPosition();

    ABTest m_test;
    std::optional<ABInsight> m_insight;
    IconImageCache *m_cache;
    QStringList m_columns;
    int m_count;
    int m_position;
    TextLabel *m_title;
    QWidget *m_badge;
    QToolButton *m_previous;
    QToolButton *m_next;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_contentRow = nullptr;
};

} // namespace velmora::abtests
