#pragma once

#include "pages/usage/UsageModel.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora::usage {

// The usage page once its payload is in: the empty state, or the column of cards. Fed again with new
// data or another period, it keeps the picked tile (the chart metric) and the app filter.
class UsageContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageContent)

public:
    explicit UsageContent(QWidget *parent = nullptr);

    void setPage(const UsageData &data, const UsageParts &parts, const QString &periodRaw);
    void setPeriod(const QString &periodRaw);
    const QString &metric() const { return m_metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    const UsageData &data() const { return m_data; }
    const UsageParts &parts() const { return m_parts; }

private:
    void rebuild();

    UsageData m_data;
    UsageParts m_parts;
    QString m_periodRaw = QStringLiteral("month");
    QString m_metric = QStringLiteral("active");
    std::optional<QString> m_appFilter;
    bool m_loaded = false;
    QVBoxLayout *m_column;
};

} // namespace velmora::usage
