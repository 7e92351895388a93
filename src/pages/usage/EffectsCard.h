#pragma once

#include "pages/usage/UsageData.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;

namespace velmora {
class RunsLabel;
class TextLabel;
}

namespace velmora::usage {

// The When cell of an effect: the app's icon when known, the days, the version and the first posts.
class EffectWhen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EffectWhen)

public:
    EffectWhen(const UsageEffect &effect, const std::optional<TrackedApp> &app, QWidget *parent = nullptr);
};

// "Releases and campaigns": one row per effect as given, with how daily active devices, new devices,
// day-7 retention and (for releases) crashes moved around it. Each effect's row is made once for its
// key (the app, the release or the first day) and kept while the effect is there; new figures are
// written into its cells.
class EffectsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EffectsCard)

public:
    struct Input
    {
        std::vector<UsageEffect> effects;
        QList<TrackedApp> apps;
        friend bool operator==(const Input &, const Input &) = default;
    };

    EffectsCard(const std::vector<UsageEffect> &effects, const QList<TrackedApp> &apps, QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const Input &input);
    // The key of an effect's row.
    static QString keyOf(const UsageEffect &effect);
    // The widgets of the row of a key, in column order; empty when no effect of that key is shown.
    QList<QWidget *> rowWidgets(const QString &key) const;

private:
    struct Row
    {
        UsageEffect effect;
        std::optional<TrackedApp> app;
        QPointer<QWidget> rule, when, daily;
        QPointer<RunsLabel> dailyRuns, newPerDay, backDaySeven, crashes;
        QPointer<TextLabel> soFar;
    };

    Row makeRow(const UsageEffect &effect, const std::optional<TrackedApp> &app);
    void feedRow(Row &row, const UsageEffect &effect, const std::optional<TrackedApp> &app);
    void placeRows(bool crashes);

    std::optional<Input> m_input;
    TextLabel *m_heading = nullptr;
    TextLabel *m_empty;
    QWidget *m_table;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_headers; // When, daily active, new a day, back day 7, crashes
    QHash<QString, Row> m_rows;
    QStringList m_order;
};

} // namespace velmora::usage
