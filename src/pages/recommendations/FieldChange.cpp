/*
 * Shows a suggested field under the live one, with the differing words marked. The constructor
 * builds the labels, box and grid without the field's texts, and showField fills them from
 * m_field, as it does again when setInput brings a different suggestion. markedField supplies both
 * texts as words with a flag on the marked ones; showMarkedWords joins them into a single string
 * and turns the flags into character ranges. The copy button exists only on request, and setCopied
 * keeps its caption and icon in step with m_copied.
 */
#include "pages/recommendations/FieldChange.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/Clipboard.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/SelectableText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "service/TextTrim.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

constexpr int kFieldCopiedMilliseconds = 1500;

TextLabel *fieldRowLabel(const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(text, uiFont(11.5, QFont::Medium), RDColor::muted, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

// A field's words as one line of text: outside text is laid out up to the kit's bound, past it the
// words end in an ellipsis. A line break in a word reads as a space, as everywhere words run on.
QString wordText(const QString &word)
{
    QString text = boundedText(word);
    // Handled as a pair first; the loop below would turn it into two spaces.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// Shows a field's words, the marked ones (added: in the new text, else removed from the live one) in
// their colour on a tint, removed ones struck through; a field without words reads "Not set".
void showMarkedWords(SelectableText &label, const QList<MarkedWord> &words, const QString &separator, bool added)
{
    if (words.isEmpty()) {
        // Colour and marks are set here too, since the label may still carry those of an earlier
        // suggestion.
        label.setText(QStringLiteral("Not set"));
        label.setColour(RDColor::secondary);
        label.setMarks({});
        return;
    }
    const DynamicColor mark = added ? RDColor::good : RDColor::bad;
    QString text;
    QList<SelectableText::Mark> marks;
    qsizetype room = kLongestShownText;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The budget is checked before a word, not after it, so the word that uses it up is still
        // added as wordText returned it, and this ellipsis comes only if more words follow.
        if (room <= 0) {
            text += QChar(0x2026);
            break;
        }
        if (i > 0) {
            text += separator;
            room -= shownTextCost(separator);
        }
        const QString word = wordText(words.at(i).text);
        room -= shownTextCost(word);
        // A mark starts at the length of text before the word goes in and is as long as the
        // cleaned word. With a one-character separator, "editor" after "photo" is marked from 6
        // for 6 characters.
        if (words.at(i).marked)
            marks.append({int(text.size()), int(word.size()), mark, mark.withAlpha(0.12), !added});
        text += word;
    }
    label.setText(text);
    label.setColour(added ? RDColor::ink : RDColor::secondary);
    label.setMarks(marks);
}

SelectableText *fieldText(bool added, QWidget *parent)
{
    return new SelectableText(QString(), uiFont(13.5, added ? QFont::Medium : QFont::Normal), added ? RDColor::ink : RDColor::secondary,
                              parent);
}

} // namespace

FieldChange::FieldChange(const RecommendationsPayload::FieldSuggestion &field, bool copyable, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_label = new TextLabel(QString(), uiFont(12, QFont::DemiBold), RDColor::secondary, this);
    header->addWidget(m_label);
    header->addStretch(1);
    m_count = new TextLabel(QString(), uiFont(11.5, QFont::Normal, 0.0, true), RDColor::muted, this);
    m_count->setKeepsIdealWidth(true);
    header->addWidget(m_count);
    if (copyable) {
        m_copy = new QToolButton(this);
        m_copy->setAutoRaise(true);
        m_copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_copy->setFont(uiFont(12, QFont::Medium));
        linkPointer(m_copy);
        connect(m_copy, &QToolButton::clicked, this, [this] {
            // Reads m_field at the click, so after setInput the button copies the newer text, and
            // in full rather than as bounded for display.
            copyToClipboard(m_field.suggested);
            setCopied(true);
            // With this as context, the timer's call is dropped if the widget is deleted first.
            QTimer::singleShot(kFieldCopiedMilliseconds, this, [this] { setCopied(false); });
        });
        header->addWidget(m_copy);
        setCopied(false);
    }
    column->addLayout(header);

    auto *box = new FilledBox(RDColor::page, 1.0, 10, QMargins(12, 10, 12, 10), this);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    m_now = fieldText(false, box);
    m_new = fieldText(true, box);
    grid->addWidget(fieldRowLabel(QStringLiteral("Now"), box), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_now, 0, 1);
    grid->addWidget(fieldRowLabel(QStringLiteral("New"), box), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_new, 1, 1);
    // Gives spare width to the texts rather than to the "Now" and "New" labels.
    grid->setColumnStretch(1, 1);
    box->contentLayout()->addLayout(grid);
    column->addWidget(box);
    // Set directly rather than through setInput, which would return early for a field equal to the
    // default-constructed m_field and leave the labels empty.
    m_field = field;
    showField();
}

void FieldChange::setInput(const RecommendationsPayload::FieldSuggestion &field)
{
    if (field == m_field)
        return;
    m_field = field;
    showField();
}

void FieldChange::showField()
{
    const RecommendationsPayload::FieldSuggestion &field = m_field;
    const QString label = listingFieldLabel(field.field);
    m_label->setText(label);
    const qsizetype count = characterCount(field.suggested);
    m_count->setText(plainIntegerText(count) + QLatin1Char('/') + plainIntegerText(field.limit));
    // Reaching the limit is still within it: 30/30 stays muted, 31/30 turns to the bad colour.
    m_count->setColour(field.limit < count ? RDColor::bad : RDColor::muted);
    if (m_copy)
        m_copy->setToolTip(plainToolTip(QStringLiteral("Copy the new ") + label));
    const MarkedField marked = markedField(field);
    showMarkedWords(*m_now, marked.now, marked.separator, false);
    showMarkedWords(*m_new, marked.next, marked.separator, true);
}

void FieldChange::setCopied(bool copied)
{
    m_copied = copied;
    // A field built without the copy button has no caption or icon to update.
    if (!m_copy)
        return;
    m_copy->setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    setSymbolIcon(m_copy, copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), 13, RDColor::secondary);
}

} // namespace velmora::recommendations
