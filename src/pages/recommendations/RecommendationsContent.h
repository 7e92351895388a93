#pragma once

#include "pages/recommendations/RecommendationsPayload.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class MainStore;
}

namespace velmora::recommendations {

class DraftPanel;
class OptionCard;

// The Listing page of one app: the shown angle's change in the main card, the stale-keywords notice,
// smaller fixes, the other options and the draft panel of the shown angle. The picked angle and the
// stale notice belong to the app: another app starts them afresh. The stale notice comes from the app's
// "metadata" view, loaded once per app and store generation; an answer for an earlier app or
// generation writes nothing.
class RecommendationsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecommendationsContent)

public:
    explicit RecommendationsContent(MainStore *store, QWidget *parent = nullptr);

    void setData(const QString &appId, const RecommendationsPayload &data);
    // What a click on the option card at index does.
    void pick(qsizetype index);

    const QString &appId() const { return m_appId; }
    std::optional<qsizetype> picked() const { return m_picked; }
    qsizetype pickedIndex() const;
    const std::optional<StaleHead::Stale> &stale() const { return m_stale; }
    DraftPanel *draftPanel() const { return m_draftPanel; }
    QList<OptionCard *> optionCards() const { return m_options; }
    QWidget *mainCard() const { return m_mainCard; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadStale();
    void rebuild();
    QWidget *header();
    QWidget *mainCardFor(const RecommendationsPayload::Angle &angle);
    QWidget *fixesBlock();
    QWidget *optionsBlock(qsizetype pickedIndex);

    MainStore *m_store;
    QString m_appId;
    std::optional<RecommendationsPayload> m_data;
    std::optional<qsizetype> m_picked;
    std::optional<StaleHead::Stale> m_stale;
    quint64 m_staleSerial = 0;
    std::optional<qint64> m_staleGeneration; // of the last load started for m_appId

    QVBoxLayout *m_column;
    QList<QWidget *> m_parts;
    DraftPanel *m_draftPanel = nullptr;
    QList<OptionCard *> m_options;
    QWidget *m_mainCard = nullptr;
};

} // namespace velmora::recommendations
