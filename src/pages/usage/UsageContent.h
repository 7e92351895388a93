#pragma once

#include "design/AppChipsSlot.h"
#include "design/BlockSlot.h"
#include "design/Headers.h"
#include "design/InputSlot.h"
#include "design/Tiles.h"
#include "pages/usage/UsageModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
}

namespace velmora::usage {

// What the user set on the usage page; it outlives every payload and period.
struct UsageViewState
{
    QString metric = QStringLiteral("active");
    std::optional<QString> appFilter;
    friend bool operator==(const UsageViewState &, const UsageViewState &) = default;
};

// The usage page once its payload is in: the empty state, or the column of cards. Every block is made
// once and kept: a render hands each its input and a block whose input is equal is left alone, so the
// picked tile and the app chips keep their hover and focus across payloads and periods.
class UsageContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageContent)

public:
    explicit UsageContent(QWidget *parent = nullptr);

    void setPage(const UsageData &data, const UsageParts &parts, const QString &periodRaw);
    void setPeriod(const QString &periodRaw);
    // The clock the footer's day words are measured against.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    const QString &metric() const { return m_state.metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_state.appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    const UsageData &data() const { return m_data; }
    const UsageParts &parts() const { return m_parts; }

private:
    using BlockInput = PayloadBlockInput;

    void renderInputs();
    void renderAppChips(bool shown);

    UsageData m_data;
    UsageParts m_parts;
    quint64 m_revision = 0;
    QString m_periodRaw = QStringLiteral("month");
    UsageViewState m_state;
    bool m_loaded = false;
    std::function<QDateTime()> m_now;

    QVBoxLayout *m_column;
    InputSlot<bool> m_empty;
    BlockSlot<GrowthHeadline> m_headline;
    BlockSlot<GrowthTileRow> m_tiles;
    InputSlot<BlockInput> m_chart;
    InputSlot<BlockInput> m_miniStats;
    InputSlot<BlockInput> m_insights;
    InputSlot<BlockInput> m_returnTitle;
    AppChipsSlot m_appChips;
    InputSlot<BlockInput> m_retention;
    InputSlot<BlockInput> m_effects;
    InputSlot<BlockInput> m_footer;
};

} // namespace velmora::usage
