#pragma once

#include "design/KeyedColumn.h"
#include "pages/recommendations/DraftPanel.h"
#include "pages/recommendations/RecommendationsPayload.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class MainStore;
}

namespace velmora::recommendations {

class OptionCard;
class WeighedEntry;

// The Listing page of one app: the shown angle's change in the main card, the stale-keywords notice,
// smaller fixes, the other options and the draft panel of the shown angle. The picked angle (held by its
// key, so it follows its angle when the angles move) and the stale notice belong to the app: another app
// starts them afresh. A picked angle missing from the data shows the default one until it comes back.
// An equal payload changes nothing; a changed one keeps the option cards of the angles that stay and the
// draft panel while its angle is shown. The stale notice comes from the app's
// "metadata" view, loaded once per app and store generation; an answer for an earlier app or
// generation writes nothing.
class RecommendationsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecommendationsContent)

public:
    explicit RecommendationsContent(MainStore *store, QWidget *parent = nullptr);

    void setData(const QString &appId, const RecommendationsPayload &data);
    // What a click on the option card of the angle with this key does; a key of no angle picks nothing.
    void pick(const QString &key);

    const QString &appId() const { return m_appId; }
    const std::optional<QString> &picked() const { return m_picked; }
    // The index of the angle shown: the picked one while it is in the data, else the default one.
    qsizetype pickedIndex() const;
    const std::optional<StaleHead::Stale> &stale() const { return m_stale; }
    DraftPanel *draftPanel() const { return m_draftPanel; }
    QList<OptionCard *> optionCards() const;
    QWidget *mainCard() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadStale();
    // Feeds every block for the data, the pick and the stale notice (see the class comment).
    void render();
    QWidget *optionsBlock();
    void updateOptions(qsizetype pickedIndex);
    // "Also weighed" under the options: made once, an entry kept per name.
    void showWeighed();

    MainStore *m_store;
    QString m_appId;
    std::optional<RecommendationsPayload> m_data;
    std::optional<QString> m_picked;
    std::optional<StaleHead::Stale> m_stale;
    quint64 m_staleSerial = 0;
    std::optional<qint64> m_staleGeneration; // of the last load started for m_appId

    QVBoxLayout *m_column;
    KeyedWidgets m_blocks; // of m_column, by a fixed name per block; the draft panel by its app and angle
    QPointer<DraftPanel> m_draftPanel;
    QWidget *m_optionsBlock = nullptr;
    std::optional<KeyedColumn<OptionCard>> m_optionCards; // of m_optionsBlock, by option key
    QWidget *m_weighed = nullptr; // of m_optionsBlock
    std::optional<KeyedColumn<WeighedEntry>> m_weighedEntries; // of m_weighed, by name
};

} // namespace velmora::recommendations
