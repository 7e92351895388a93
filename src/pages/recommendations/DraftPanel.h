#pragma once

#include "pages/recommendations/RecommendationsPayload.h"
#include "store/ServiceCall.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace velmora {
class ActionRunner;
class DoThisButton;
class MainStore;
class TextLabel;
} // namespace velmora

namespace velmora::recommendations {

// "Do this next": asks the service to write a listing draft for one angle of one app and shows the
// draft it wrote and checked, each field on a copy line. The panel starts from the draft the service
// saved for the angle. Its state lives as long as the panel: a panel for another angle or app is a new
// panel. A request keeps running when its panel goes away, but its answer then reaches nobody.
class DraftPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DraftPanel)

public:
    enum class State { NeverDrafted, Writing, Done, Outdated };

    DraftPanel(MainStore *store, const QString &appId, const QString &angleKey, const std::optional<SavedDraft> &saved,
               QWidget *parent = nullptr);

    const QString &appId() const { return m_appId; }
    const QString &angleKey() const { return m_angleKey; }
    State state() const;
    const std::optional<CheckedDraft> &draft() const { return m_draft; }
    bool isCurrent() const { return m_current; }
    const std::optional<QString> &problem() const { return m_problem; }
    bool isPending() const { return m_pending; }

    // What "Write with AI" and "Redraft" do; nothing while a request runs.
    void startDraft();

    // The header's button while one shows ("Write with AI" or "Redraft"), for tests and focus.
    QWidget *headerButton() const;

    // The problem sentence of a finished request, or none when it brought a draft (which goes to draft).
    static std::optional<QString> problemOf(const ActionAnswer &answer, std::optional<CheckedDraft> *draft);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finished(const ActionAnswer &answer);
    void refresh();
    QWidget *makeHeaderRight();
    QWidget *makeBody();
    QWidget *fieldRows(const CheckedDraft &draft, QWidget *parent);

    QString m_appId;
    QString m_angleKey;
    std::optional<CheckedDraft> m_draft;
    bool m_current = true;
    std::optional<QString> m_problem;
    bool m_pending = false;

    ActionRunner *m_actions;
    QVBoxLayout *m_column;
    QWidget *m_writing = nullptr;
    DoThisButton *m_writeButton = nullptr;
    QPushButton *m_redraftButton = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    TextLabel *m_intro = nullptr;
    TextLabel *m_problemLabel = nullptr;
    TextLabel *m_outdated = nullptr;
    QWidget *m_fieldRows = nullptr;
    std::optional<CheckedDraft> m_rowsDraft;
};

} // namespace velmora::recommendations
