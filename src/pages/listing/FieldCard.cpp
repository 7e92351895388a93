#include "pages/listing/FieldCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DayText.h"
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

bool counterOver(const QString &draft)
{
    return characterCount(draft) > 100;
}

QString seedDraft(const AuditPayload::Source &source, const AuditPayload &data)
{
    if (!source.text.isEmpty())
        return source.text;
    return data.appStoreConnectKeywords.value_or(QString());
}

} // namespace fieldNotes

namespace {

// The stale keywords note: a red sentence with its symbol on a light red panel.
class StaleNote final : public QWidget
{
public:
    StaleNote(const QString &sentence, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("staleNote"));
        auto *row = bareRow(this, 6);
        row->setContentsMargins(10, 10, 10, 10);
        row->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.circle.fill"), 12, RDColor::bad, this), 0,
                       Qt::AlignTop);
        row->addWidget(listingText(sentence, 12, QFont::Normal, RDColor::bad, this, true), 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(panel, dynamicColor(0xFCEDED, 0x3A1C24).color());
    }
};

} // namespace

FieldCard::FieldCard(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data,
                     MainStore *store, QWidget *parent)
    : Card(16, 16, parent), m_app(app), m_source(source), m_data(data), m_actions(new ActionRunner(store, this))
{
    setObjectName(QStringLiteral("fieldCard-") + source.source);
    contentLayout()->setSpacing(12);
    rebuild();
}

void FieldCard::setInput(const TrackedApp &app, const AuditPayload::Source &source, const AuditPayload &data)
{
    if (app == m_app && source == m_source && data == m_data)
        return;
    m_app = app;
    m_source = source;
    m_data = data;
    rebuild();
}

// Remakes what the card shows from its input, apart from the open editor: the user's draft, caret,
// focus and any refusal stay as they are while the data under them changes.
void FieldCard::rebuild()
{
    while (QLayoutItem *item = contentLayout()->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != m_editorBox)
            widget->deleteLater();
        delete item;
    }
    m_editButton = nullptr;

    const bool keywords = m_source.source == fieldName::keywords;
    contentLayout()->addWidget(makeHeader());
    if (!m_source.text.isEmpty() && !keywords)
        contentLayout()->addWidget(listingText(m_source.text, 13, QFont::Normal, RDColor::secondary, this, true));
    if (m_source.source == fieldName::subtitle && m_data.subtitleLastConfirmed) {
        auto *note = listingText(fieldNotes::subtitleSentence(*m_data.subtitleLastConfirmed), 12, QFont::Normal,
                                 fixedColor(0xFF9500), this, true);
        note->setObjectName(QStringLiteral("subtitleNote"));
        contentLayout()->addWidget(note);
    }
    if (keywords && m_data.keywordsStale && !m_editing)
        contentLayout()->addWidget(new StaleNote(fieldNotes::staleSentence(*m_data.keywordsStale), this));
    if (m_editing) {
        if (!m_editorBox)
            m_editorBox = makeEditor();
        contentLayout()->addWidget(m_editorBox);
        refreshEditor();
        return;
    }
    if (m_editorBox) {
        retireWidget(std::exchange(m_editorBox, nullptr));
        m_editor = nullptr;
        m_saveButton = nullptr;
        m_counter = nullptr;
        m_errorLabel = nullptr;
    }
    if (!m_source.words.isEmpty()) {
        contentLayout()->addWidget(new WordTable(m_source, this));
    } else {
        auto *empty = listingText(keywords ? QStringLiteral("Paste your keywords field from App Store Connect to score it.")
                                           : QStringLiteral("Not set on the App Store."),
                                  12.5, QFont::Normal, RDColor::muted, this, true);
        empty->setObjectName(QStringLiteral("emptyField"));
        contentLayout()->addWidget(empty);
    }
}

QWidget *FieldCard::makeHeader()
{
    auto *header = new QWidget(this);
    auto *row = bareRow(header, 8);
    const auto label = listingFieldNames().constFind(m_source.source);
    row->addWidget(listingText(label == listingFieldNames().cend() ? m_source.source : *label, 14, QFont::DemiBold,
                               RDColor::ink, header));
    const bool keywords = m_source.source == fieldName::keywords;
    if (keywords) {
        if (const auto tag = fieldNotes::liveVersionTag(m_data)) {
            auto *live = new RDTag(*tag, RDColor::secondary, header);
            live->setObjectName(QStringLiteral("liveVersionTag"));
            live->setToolTip(QStringLiteral("Saved for the version live on the App Store"));
            row->addWidget(live);
        }
    }
    row->addStretch(1);
    row->addWidget(new CharMeter(m_source.charCount, m_source.charLimit, header));
    if (keywords && !m_app.isCompetitor && !m_editing) {
        m_editButton = new QPushButton(m_source.words.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit"), header);
        m_editButton->setObjectName(QStringLiteral("editKeywords"));
        m_editButton->setFlat(true);
        m_editButton->setFont(uiFont(12.5));
        m_editButton->setCursor(Qt::PointingHandCursor);
        m_editButton->setToolTip(QStringLiteral("Paste the keywords field from App Store Connect: Apple doesn't show it publicly"));
        connect(m_editButton, &QPushButton::clicked, this, &FieldCard::startEditing);
        row->addWidget(m_editButton);
    }
    return header;
}

QWidget *FieldCard::makeEditor()
{
    auto *box = new QWidget(this);
    auto *column = bareColumn(box, 6);
    m_editor = new QPlainTextEdit(box);
    m_editor->setObjectName(QStringLiteral("keywordsEditor"));
    m_editor->setPlaceholderText(QStringLiteral("comma,separated,keywords"));
    m_editor->setFont(uiFont(13, QFont::Normal, 0.0, true));
    m_editor->setPlainText(m_draft);
    const qreal line = QFontMetricsF(m_editor->font()).lineSpacing();
    m_editor->setMinimumHeight(int(2 * line + 16));
    m_editor->setMaximumHeight(int(5 * line + 16));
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

void FieldCard::refreshCounter()
{
    if (!m_counter)
        return;
    m_counter->setText(fieldNotes::counterText(m_draft));
    m_counter->setColour(fieldNotes::counterOver(m_draft) ? RDColor::bad : RDColor::secondary);
}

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
    m_draft = fieldNotes::seedDraft(m_source, m_data);
    m_editing = true;
    rebuild();
    if (m_editor)
        m_editor->setFocus();
}

void FieldCard::cancelEditing()
{
    m_editing = false;
    m_error.reset();
    rebuild();
}

void FieldCard::setDraft(const QString &draft)
{
    if (m_editor)
        m_editor->setPlainText(draft);
    m_draft = draft;
    refreshCounter();
}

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
        if (answer.error) {
            m_error = actionErrorMessage(*answer.error);
            refreshEditor();
            return;
        }
        m_editing = false;
        rebuild();
    });
    if (!started) {
        m_saving = false;
        m_error = QStringLiteral("Not signed in to the service");
        refreshEditor();
    }
}

} // namespace velmora::listing
