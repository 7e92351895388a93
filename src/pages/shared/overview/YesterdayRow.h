#pragma once

#include "pages/shared/overview/DayGlance.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace velmora {
class RDCardButton;
class Settings;
} // namespace velmora

namespace velmora::overview {

class DayToggle;
class OverviewPopover;

// The card of one day's headline numbers against the same weekday a week before. With several days
// a switch picks the day; the pick is stored ("dayCardBack") and shared by every such card. A click
// opens each app's numbers and where the numbers come from.
class YesterdayRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YesterdayRow)

public:
    // days: as glanceDays returns them, never empty.
    YesterdayRow(QList<DayGlance> days, QHash<QString, QString> names, Settings *settings, QWidget *parent = nullptr);

    void setDays(QList<DayGlance> days, QHash<QString, QString> names);
    const QList<DayGlance> &days() const { return m_days; }
    const DayGlance &shownDay() const;
    bool isDetailOpen() const { return m_popover != nullptr; }
    DayToggle *toggle() const { return m_toggle; }
    RDCardButton *card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 stored() const;
    void store(qint64 back);
    void rebuild();
    void toggleDetail();
    QWidget *buildContent();

    QList<DayGlance> m_days;
    QHash<QString, QString> m_names;
    Settings *m_settings;
    RDCardButton *m_card;
    QWidget *m_content = nullptr;
    DayToggle *m_toggle = nullptr;
    QPointer<OverviewPopover> m_popover;
};

// The day switch: "T-2", "T-1", "T", oldest on the left.
class DayToggle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayToggle)

public:
    DayToggle(const QList<DayGlance> &days, qint64 currentBack, QWidget *parent = nullptr);
    qint64 currentBack() const { return m_current; }
    QStringList labels() const;
    void click(qsizetype segment);

signals:
    void picked(qint64 back);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<qint64> m_backs;
    qint64 m_current;
};

// Each app's numbers of the day and where every number comes from.
class YesterdayDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YesterdayDetail)

public:
    YesterdayDetail(const DayGlance &day, const QHash<QString, QString> &names, QWidget *parent = nullptr);
};

} // namespace velmora::overview
