#pragma once

#include "design/Card.h"
#include "pages/shared/listing/AuditPayload.h"
#include "store/TrackedApp.h"

#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {
class ActionRunner;
class MainStore;
class TextLabel;
} // namespace velmora

namespace velmora::listing {

// The texts of the keywords field's notes and editor.
namespace fieldNotes {
QString staleSentence(const AuditPayload::Stale &stale);
QString subtitleSentence(const QString &day);
std::optional<QString> liveVersionTag(const AuditPayload &data);
// The editor's counter counts what a reader sees as characters; over 100 it turns red.
QString counterText(const QString &draft);
bool counterOver(const QString &draft);
// The draft an opened editor starts from: the scored text, else the saved field, else nothing.
QString seedDraft(const AuditPayload::Source &source, const AuditPayload &data);
} // namespace fieldNotes

// One listing field of one app: its name, how full it is, its text, notes and its words. The keywords
// field of an own app can be pasted and saved from here ("updateAscKeywords").
class FieldCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldCard)

public:
    FieldCard(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data, MainStore *store,
              QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    bool isSaving() const { return m_saving; }
    QString draft() const { return m_draft; }
    std::optional<QString> error() const { return m_error; }
    QPushButton *editButton() const { return m_editButton; }
    QPlainTextEdit *editor() const { return m_editor; }
    QPushButton *saveButton() const { return m_saveButton; }

    // Feeds the card again: an equal input changes nothing; otherwise the card redraws what it shows
    // and keeps an open editor with its draft, caret and focus.
    void setInput(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data);

    void startEditing();
    void cancelEditing();
    void setDraft(const QString &draft);
    void save();

private:
    void rebuild();
    QWidget *makeHeader();
    QWidget *makeEditor();
    void refreshCounter();
    // The editor's footer as the save stands: the button, the refusal, the counter.
    void refreshEditor();

    TrackedApp m_app;
    AuditPayload::Source m_source;
    AuditPayload m_data;
    ActionRunner *m_actions;
    bool m_editing = false;
    QString m_draft;
    bool m_saving = false;
    std::optional<QString> m_error;
    QWidget *m_editorBox = nullptr; // while editing; kept across every redraw
    QPushButton *m_editButton = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QPushButton *m_saveButton = nullptr;
    TextLabel *m_counter = nullptr;
    TextLabel *m_errorLabel = nullptr;
};

} // namespace velmora::listing
