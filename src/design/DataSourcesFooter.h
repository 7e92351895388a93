#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace velmora {

class TextLabel;

struct DataSourceItem
{
    QString title; // also the item's identity
    QString symbol;
    QString line;
    bool fresh = false;
};

// "Data sources" with when the data was last loaded and a refresh link, then one small card per source
// with a green (fresh) or amber dot. The "Updated" text is rewritten every 60 seconds while shown.
class DataSourcesFooter final : public QWidget
{
    Q_OBJECT

public:
    DataSourcesFooter(const std::vector<DataSourceItem> &items, const std::optional<QDateTime> &updated,
                      std::function<void()> refresh, QWidget *parent = nullptr);
    // The clock the relative time is measured against (tests set a fixed one).
    void setNow(std::function<QDateTime()> now);
    QString updatedText() const;

private:
    void refreshUpdatedText();

    std::optional<QDateTime> m_updated;
    std::function<QDateTime()> m_now;
    TextLabel *m_updatedLabel = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace velmora
