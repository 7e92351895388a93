#pragma once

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
class ABShotRows final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABShotRows)

public:
    ABShotRows(const ABTest &test, const std::optional<ABInsightState> &state, IconImageCache *cache,
        std::function<void(int position)> onZoom, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header(const std::optional<ABInsightState> &state);
    QWidget *row(int index, const QString &original, const QString &treatment, const ABInsight *insight);
    QWidget *summary(const ABInsight &insight);

    QString m_treatment;
    IconImageCache *m_cache;
    std::function<void(int)> m_onZoom;
};

} // namespace velmora::abtests
