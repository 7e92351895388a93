#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/overview/DayGlance.h"
#include "pages/shared/overview/OverviewPopover.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace velmora {
class RDCardButton;
class Settings;
} // namespace velmora

namespace velmora::overview {

class DaySegment;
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

    // Equal days and names change nothing; otherwise the card redraws its figures and an open detail
    // stays open on the day shown.
    void setDays(QList<DayGlance> days, QHash<QString, QString> names);
    const QList<DayGlance> &days() const { return m_days; }
    const DayGlance &shownDay() const;
    // The detail is on screen (a closed one may wait a moment for its deletion).
    bool isDetailOpen() const { return m_popover && m_popover->isVisible(); }
    OverviewPopover *detail() const { return m_popover; }
    DayToggle *toggle() const { return m_toggle; }
    RDCardButton *card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 stored() const;
    void store(qint64 back);
    void render();
    void toggleDetail();
    QWidget *buildContent();

    // What the card's figures are drawn from; the content is redrawn only when it changes.
    struct Drawn
    {
        DayGlance day;
        bool switchable = false;
        friend bool operator==(const Drawn &, const Drawn &) = default;
    };

    QList<DayGlance> m_days;
    QHash<QString, QString> m_names;
    Settings *m_settings;
    RDCardButton *m_card;
    QWidget *m_content = nullptr;
    std::optional<Drawn> m_drawn;
    DayToggle *m_toggle = nullptr;
    QPointer<OverviewPopover> m_popover;
    std::optional<DayGlance> m_popoverDay;
};

// The day switch: "T-2", "T-1", "T", oldest on the left. Each segment is a button of its own, kept
// for its day while that day is offered, with the day's tooltip and name and its selected state.
class DayToggle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayToggle)

public:
    DayToggle(const QList<DayGlance> &days, qint64 currentBack, QWidget *parent = nullptr);
    // Feeds the days and the selected one; never emits picked().
    void setDays(const QList<DayGlance> &days, qint64 currentBack);
    qint64 currentBack() const { return m_current; }
    QStringList labels() const;
    QList<DaySegment *> segments() const { return m_segments.widgets(); }
    void click(qsizetype segment);

signals:
    void picked(qint64 back);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeyedColumn<DaySegment> m_segments;
    qint64 m_current = 1;
};

// One day of the switch: "T-1" on a clear background, white on the brand colour when selected.
class DaySegment final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DaySegment)

public:
    DaySegment(qint64 back, QWidget *parent = nullptr);
    void setDay(const DayGlance &day, bool selected);
    qint64 back() const { return m_back; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the card's stored day selects a segment, never the click itself.
    void nextCheckState() override { }

private:
    qint64 m_back;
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
