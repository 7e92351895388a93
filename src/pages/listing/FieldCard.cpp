/*
 * Shows one listing field of an app as a card and, for the keywords of an app that isn't a
 * competitor, lets the user edit and save them. The constructor builds the lasting parts once, and
 * render then sets their text and visibility from the current input and editing state. Editing,
 * cancelling and a successful save each change that state and call render again. The editor exists
 * only while editing, and its text is mirrored in m_draft, which is what save sends. A save runs
 * through the action runner and reports back in a callback that either closes the editor or shows
 * the error in it.
 */
#include "pages/listing/FieldCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DayText.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/listing/CharMeter.h"
#include "pages/listing/WordTable.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/search/SearchScore.h"
#include "service/TextTrim.h"
#include "store/ActionRunner.h"
#include "store/StoreError.h"
#include "store/TextFormats.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::listing {

namespace fieldNotes {

// A missing save day reads "Saved earlier, before ...". The three values go into one arg call, so
// a percent sign inside one of them isn't taken for another placeholder.
QString staleSentence(const AuditPayload::Stale &stale)
{
    const QString saved = stale.savedOn ? QStringLiteral("on ") + dayText(stale.savedOn) : QStringLiteral("earlier");
    return QStringLiteral("Saved %1, before %2 went live on %3. Paste the live field so this is judged on what's on "
                          "the App Store.")
        .arg(saved, stale.version, dayText(stale.liveOn));
}

QString subtitleSentence(const QString &day)
{
    return QStringLiteral("Couldn't read the subtitle from the App Store lately. Showing the last one seen, on ")
        + dayText(day) + QStringLiteral(".");
}

// Both parts are needed: the keywords must be marked as saved for the live version, and that
// version must be known. An unset mark counts as no.
std::optional<QString> liveVersionTag(const AuditPayload &data)
{
    if (data.keywordsForLive.value_or(false) && data.liveVersion)
        return QStringLiteral("For ") + *data.liveVersion;
    return std::nullopt;
}

QString counterText(const QString &draft)
{
    return QStringLiteral("%1/100").arg(characterCount(draft));
}

// Uses the same count as the counter text, so colour and figure agree: 100 is still within the
// limit, 101 is over.
bool counterOver(const QString &draft)
{
    return characterCount(draft) > 100;
}

// The field's own text wins; the App Store Connect keywords are used only when it is empty, and
// with neither the editor starts blank.
QString seedDraft(const AuditPayload::Source &source, const AuditPayload &data)
{
    if (!source.text.isEmpty())
        return source.text;
    return data.appStoreConnectKeywords.value_or(QString());
}

} // namespace fieldNotes

// The stale keywords note: a red sentence with its symbol on a light red panel.
class StaleNote final : public QWidget
{
public:
    explicit StaleNote(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("staleNote"));
        auto *row = bareRow(this, 6);
        row->setContentsMargins(10, 10, 10, 10);
        row->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.circle.fill"), 12, RDColor::bad, this), 0,
                       Qt::AlignTop);
        m_sentence = listingText(QString(), 12, QFont::Normal, RDColor::bad, this, true);
        row->addWidget(m_sentence, 1);
    }

    void setSentence(const QString &sentence) { m_sentence->setText(sentence); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(panel, dynamicColor(0xFCEDED, 0x3A1C24).color());
    }

private:
    TextLabel *m_sentence;
};

// Every part has to exist before the closing render call, which uses them without null checks. The
// header's name and tag, the notes and the empty text start blank and get their content there.
FieldCard::FieldCard(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data,
                     MainStore *store, QWidget *parent)
    : Card(16, 16, parent), m_app(app), m_source(source), m_data(data), m_actions(new ActionRunner(store, this))
{
    setObjectName(QStringLiteral("fieldCard-") + source.source);
    contentLayout()->setSpacing(12);
    // The parts stand in this order; each shows while it has something to say. The editor goes in
    // after the stale note while the field is being edited.
    contentLayout()->addWidget(makeHeader());
    m_text = listingText(QString(), 13, QFont::Normal, RDColor::secondary, this, true);
    contentLayout()->addWidget(m_text);
    m_subtitleNote = listingText(QString(), 12, QFont::Normal, fixedColor(0xFF9500), this, true);
    m_subtitleNote->setObjectName(QStringLiteral("subtitleNote"));
    contentLayout()->addWidget(m_subtitleNote);
    m_staleNote = new StaleNote(this);
    contentLayout()->addWidget(m_staleNote);
    m_table = new WordTable(m_source, this);
    contentLayout()->addWidget(m_table);
    m_empty = listingText(QString(), 12.5, QFont::Normal, RDColor::muted, this, true);
    m_empty->setObjectName(QStringLiteral("emptyField"));
    contentLayout()->addWidget(m_empty);
    render();
}

// Equal input returns early, so repeated refreshes with the same data cost no re-render. The
// editing state and the draft aren't touched here, which lets new data arrive while the user is
// typing.
void FieldCard::setInput(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data)
{
    if (app == m_app && source == m_source && data == m_data)
        return;
    m_app = app;
    m_source = source;
    m_data = data;
    render();
}

// Also false while the editor is open, so render hides the button for as long as there is
// something to cancel or save.
bool FieldCard::offersEdit() const
{
    return m_source.source == fieldName::keywords && !m_app.isCompetitor && !m_editing;
}

// Visibility is asked relative to the card, so the answer holds even when the card itself isn't on
// screen.
WordTable *FieldCard::wordTable() const
{
    return m_table->isVisibleTo(this) ? m_table : nullptr;
}

// Changes what the card shows to its input, in place: the user's draft, caret, focus and any refusal
// in an open editor stay as they are while the data under them changes.
void FieldCard::render()
{
    const bool keywords = m_source.source == fieldName::keywords;
    renderHeader();
    m_text->setText(m_source.text);
    m_text->setVisible(!m_source.text.isEmpty() && !keywords);
    const bool subtitleNote = m_source.source == fieldName::subtitle && m_data.subtitleLastConfirmed;
    if (subtitleNote)
        m_subtitleNote->setText(fieldNotes::subtitleSentence(*m_data.subtitleLastConfirmed));
    m_subtitleNote->setVisible(subtitleNote);
    // The note asks the user to paste the live field, so it steps aside once the editor for that
    // is open.
    const bool stale = keywords && m_data.keywordsStale && !m_editing;
    if (stale)
        m_staleNote->setSentence(fieldNotes::staleSentence(*m_data.keywordsStale));
    m_staleNote->setVisible(stale);

    if (m_editing) {
        // Built only on the first render of an editing session. Later renders reach refreshEditor
        // alone, which never writes to the text box, so the caret and draft survive.
        if (!m_editorBox) {
            m_editorBox = makeEditor();
            // The position is looked up from the stale note, which keeps the editor above the word
            // table and the empty text.
            contentLayout()->insertWidget(contentLayout()->indexOf(m_staleNote) + 1, m_editorBox);
        }
        refreshEditor();
    } else if (m_editorBox) {
        // The editor's child pointers are cleared along with the box, because refreshEditor,
        // refreshCounter and setDraft test them for null and would otherwise reach widgets of a
        // retired editor. The next editing session builds new ones.
        retireWidget(std::exchange(m_editorBox, nullptr));
        m_editor = nullptr;
        m_saveButton = nullptr;
        m_counter = nullptr;
        m_errorLabel = nullptr;
    }
    m_table->setInput(m_source);
    // Outside editing, exactly one of the table and the empty text shows, depending on whether the
    // field has words. While editing, both are hidden.
    m_table->setVisible(!m_editing && !m_source.words.isEmpty());
    m_empty->setText(keywords ? QStringLiteral("Paste your keywords field from App Store Connect to score it.")
                              : QStringLiteral("Not set on the App Store."));
    m_empty->setVisible(!m_editing && m_source.words.isEmpty());
}

// Keeps the row layout in m_headerRow so that renderHeader can append the edit button after the
// meter later on.
QWidget *FieldCard::makeHeader()
{
    auto *header = new QWidget(this);
    m_headerRow = bareRow(header, 8);
    m_name = listingText(QString(), 14, QFont::DemiBold, RDColor::ink, header);
    m_headerRow->addWidget(m_name);
    m_liveTag = new RDTag(QString(), RDColor::secondary, header);
    m_liveTag->setObjectName(QStringLiteral("liveVersionTag"));
    m_liveTag->setToolTip(QStringLiteral("Saved for the version live on the App Store"));
    m_headerRow->addWidget(m_liveTag);
    m_headerRow->addStretch(1);
    m_meter = new CharMeter(m_source.charCount, m_source.charLimit, header);
    m_headerRow->addWidget(m_meter);
    return header;
}

// Fills the header from the current input. A field without an entry in the name table is shown
// under its raw source key.
void FieldCard::renderHeader()
{
    const auto label = listingFieldNames().constFind(m_source.source);
    m_name->setText(label == listingFieldNames().cend() ? m_source.source : *label);
    const bool keywords = m_source.source == fieldName::keywords;
    const std::optional<QString> tag = keywords ? fieldNotes::liveVersionTag(m_data) : std::nullopt;
    m_liveTag->setText(tag.value_or(QString()));
    m_liveTag->setVisible(tag.has_value());
    m_meter->setCount(m_source.charCount, m_source.charLimit);
    // The button is made the first time editing is offered and then kept; a card that never offers
    // it has none. Later renders only change its label and visibility.
    if (offersEdit() && !m_editButton) {
        m_editButton = new QPushButton(m_headerRow->parentWidget());
        m_editButton->setObjectName(QStringLiteral("editKeywords"));
        m_editButton->setFlat(true);
        m_editButton->setFont(uiFont(12.5));
        m_editButton->setCursor(Qt::PointingHandCursor);
        FocusRingOverlay::whileFocused(m_editButton, 4);
        m_editButton->setToolTip(QStringLiteral("Paste the keywords field from App Store Connect: Apple doesn't show it publicly"));
        connect(m_editButton, &QPushButton::clicked, this, &FieldCard::startEditing);
        m_headerRow->addWidget(m_editButton);
    }
    if (m_editButton) {
        m_editButton->setText(m_source.words.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit"));
        m_editButton->setVisible(offersEdit());
    }
}

// Builds the text box and the footer with counter, error, Cancel and Save. The counter and error
// start empty, and the caller's refreshEditor fills them in.
QWidget *FieldCard::makeEditor()
{
    auto *box = new QWidget(this);
    auto *column = bareColumn(box, 6);
    m_editor = new QPlainTextEdit(box);
    m_editor->setObjectName(QStringLiteral("keywordsEditor"));
    m_editor->setPlaceholderText(QStringLiteral("comma,separated,keywords"));
    m_editor->setFont(uiFont(13, QFont::Normal, 0.0, true));
    // Set before the signal is connected, so seeding the text doesn't run the handler while the
    // counter is still to be made.
    m_editor->setPlainText(m_draft);
    const qreal line = QFontMetricsF(m_editor->font()).lineSpacing();
    // Room for two to five lines plus 16 pixels: with a line spacing of 16 the box may be 48 to 96
    // high.
    m_editor->setMinimumHeight(int(2 * line + 16));
    m_editor->setMaximumHeight(int(5 * line + 16));
    // Each edit updates m_draft at once, so save and the counter don't need to read the text box.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_draft = m_editor->toPlainText();
        refreshCounter();
    });
    column->addWidget(m_editor);

    auto *footer = new QWidget(box);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_counter = new TextLabel(QString(), uiFont(12), RDColor::secondary, footer);
    m_counter->setObjectName(QStringLiteral("keywordsCounter"));
    row->addWidget(m_counter);
    m_errorLabel = listingText(QString(), 12, QFont::Normal, RDColor::bad, footer);
    m_errorLabel->setObjectName(QStringLiteral("saveError"));
    row->addWidget(m_errorLabel, 1);
    row->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("cancelKeywords"));
    connect(cancel, &QPushButton::clicked, this, &FieldCard::cancelEditing);
    row->addWidget(cancel);
    m_saveButton = new QPushButton(QStringLiteral("Save"), footer);
    m_saveButton->setObjectName(QStringLiteral("saveKeywords"));
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &FieldCard::save);
    row->addWidget(m_saveButton);
    column->addWidget(footer);
    return box;
}

// Returns quietly when no editor is open, since setDraft can be called at such a time.
void FieldCard::refreshCounter()
{
    if (!m_counter)
        return;
    m_counter->setText(fieldNotes::counterText(m_draft));
    m_counter->setColour(fieldNotes::counterOver(m_draft) ? RDColor::bad : RDColor::secondary);
}

// Brings the footer in line with the saving and error state. Save is disabled while a request is
// under way, matching the early return in save.
void FieldCard::refreshEditor()
{
    if (m_saveButton)
        m_saveButton->setEnabled(!m_saving);
    if (m_errorLabel) {
        m_errorLabel->setText(m_error.value_or(QString()));
        m_errorLabel->setVisible(m_error.has_value());
    }
    refreshCounter();
}

void FieldCard::startEditing()
{
    // The draft has to be seeded before render, because makeEditor copies it into the new text
    // box.
    m_draft = fieldNotes::seedDraft(m_source, m_data);
    m_editing = true;
    render();
    if (m_editor)
        m_editor->setFocus();
}

// The draft needs no clearing, as startEditing seeds it afresh. The error is dropped so that it
// doesn't show when the editor is opened again.
void FieldCard::cancelEditing()
{
    m_editing = false;
    m_error.reset();
    render();
}

void FieldCard::setDraft(const QString &draft)
{
    // With an editor open, changing its text also runs the textChanged handler. The assignment
    // below covers the case where there is no editor to do so.
    if (m_editor)
        m_editor->setPlainText(draft);
    m_draft = draft;
    refreshCounter();
}

// Sends the draft and keeps the editor open until the answer arrives. The flag is set before the
// request starts, so a second click does nothing, and an error from an earlier try is cleared
// first.
void FieldCard::save()
{
    if (m_saving)
        return;
    m_saving = true;
    m_error.reset();
    refreshEditor();
    ActionRequest request;
    request.action = QStringLiteral("updateAscKeywords");
    request.appId = m_app.id;
    // The draft goes as typed: the service splits, trims and judges its length.
    request.args.insert(QStringLiteral("text"), JSONValue(m_draft));
    request.after = AfterAction::refreshAll();
    const bool started = m_actions->run(request, [this](const ActionAnswer &answer) {
        m_saving = false;
        // On failure the card stays in editing with the draft intact, so the user can correct it
        // or try again.
        if (answer.error) {
            m_error = actionErrorMessage(*answer.error);
            refreshEditor();
            return;
        }
        // After success the card goes back to showing m_source, which changes only when setInput
        // delivers new data.
        m_editing = false;
        render();
    });
    // A request that didn't start has to release the flag here, so that Save is enabled again and
    // the reason shows beside it.
    if (!started) {
        m_saving = false;
        m_error = QStringLiteral("Not signed in to the service");
        refreshEditor();
    }
}

} // namespace velmora::listing
