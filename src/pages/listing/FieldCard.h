#pragma once

#include "design/Card.h"
#include "pages/shared/listing/AuditPayload.h"
#include "store/TrackedApp.h"

#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora {
class ActionRunner;
class MainStore;
class RDTag;
class TextLabel;
} // namespace velmora

namespace velmora::listing {

class CharMeter;
class StaleNote;
class WordTable;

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
    // The Edit (or Add) button while the card offers it: on an own app's keywords field, not editing.
    QPushButton *editButton() const { return offersEdit() ? m_editButton : nullptr; }
    QPlainTextEdit *editor() const { return m_editor; }
    QPushButton *saveButton() const { return m_saveButton; }

    // Feeds the card again: an equal input changes nothing; otherwise the card changes what it shows in
    // place and keeps an open editor with its draft, caret and focus.
    void setInput(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data);

    void startEditing();
    void cancelEditing();
    void setDraft(const QString &draft);
    void save();

    // The table of the field's words; none while the field has no words or is being edited.
    WordTable *wordTable() const;

private:
    bool offersEdit() const;
    // Brings every part of the card in line with its input and the editing state.
    void render();
    void renderHeader();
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
    QWidget *m_editorBox = nullptr; // while editing; kept across every feed
    TextLabel *m_name = nullptr;
    RDTag *m_liveTag = nullptr;
    CharMeter *m_meter = nullptr;
    QHBoxLayout *m_headerRow = nullptr;
    TextLabel *m_text = nullptr;
    TextLabel *m_subtitleNote = nullptr;
    StaleNote *m_staleNote = nullptr;
    WordTable *m_table = nullptr;
    TextLabel *m_empty = nullptr;
    QPushButton *m_editButton = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QPushButton *m_saveButton = nullptr;
    TextLabel *m_counter = nullptr;
    TextLabel *m_errorLabel = nullptr;
};

} // namespace velmora::listing
