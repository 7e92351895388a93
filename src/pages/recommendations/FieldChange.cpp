#include "pages/recommendations/FieldChange.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/Clipboard.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "service/TextTrim.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

constexpr int kFieldCopiedMilliseconds = 1500;

QString fieldCssColour(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(colour.alphaF(), 'f', 3));
}

TextLabel *fieldRowLabel(const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(text, uiFont(11.5, QFont::Medium), RDColor::muted, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

} // namespace

MarkedWordsLabel::MarkedWordsLabel(const QList<MarkedWord> &words, const QString &separator, bool added, QWidget *parent)
    : QLabel(parent), m_words(words), m_separator(separator), m_added(added)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setFont(uiFont(13.5, added ? QFont::Medium : QFont::Normal));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    render();
}

QString MarkedWordsLabel::html(const QList<MarkedWord> &words, const QString &separator, bool added, bool dark)
{
    const DynamicColor plain = added ? RDColor::ink : RDColor::secondary;
    if (words.isEmpty()) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>")
            .arg(fieldCssColour(RDColor::secondary.resolve(dark)), QStringLiteral("Not set"));
    }
    const DynamicColor markColour = added ? RDColor::good : RDColor::bad;
    QColor markFill = markColour.resolve(dark);
    markFill.setAlphaF(0.12f);
    const QString plainCss = QStringLiteral("color:") + fieldCssColour(plain.resolve(dark));
    QString markCss = QStringLiteral("color:") + fieldCssColour(markColour.resolve(dark)) + QStringLiteral(";background-color:")
        + fieldCssColour(markFill);
    if (!added)
        markCss += QStringLiteral(";text-decoration:line-through");
    QString out;
    // A field is laid out up to the kit's bound on outside text: past it the words end in an ellipsis.
    qsizetype room = kLongestShownText;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (room <= 0) {
            out += QStringLiteral("<span style=\"%1\">\u2026</span>").arg(plainCss);
            break;
        }
        if (i > 0) {
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(plainCss, separator.toHtmlEscaped());
            room -= shownTextCost(separator);
        }
        const MarkedWord &word = words.at(i);
        const QString text = boundedText(word.text);
        room -= shownTextCost(text);
        out += QStringLiteral("<span style=\"%1\">%2</span>").arg(word.marked ? markCss : plainCss, text.toHtmlEscaped());
    }
    return out;
}

void MarkedWordsLabel::setWords(const QList<MarkedWord> &words, const QString &separator)
{
    m_words = words;
    m_separator = separator;
    render();
}

void MarkedWordsLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        render();
}

void MarkedWordsLabel::render()
{
    const QString shown = html(m_words, m_separator, m_added, isDarkAppearance());
    if (shown != text())
        setText(shown);
}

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
            copyToClipboard(m_field.suggested);
            setCopied(true);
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
    m_now = new MarkedWordsLabel({}, QString(), false, box);
    m_new = new MarkedWordsLabel({}, QString(), true, box);
    grid->addWidget(fieldRowLabel(QStringLiteral("Now"), box), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_now, 0, 1);
    grid->addWidget(fieldRowLabel(QStringLiteral("New"), box), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_new, 1, 1);
    grid->setColumnStretch(1, 1);
    box->contentLayout()->addLayout(grid);
    column->addWidget(box);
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
    m_count->setColour(field.limit < count ? RDColor::bad : RDColor::muted);
    if (m_copy)
        m_copy->setToolTip(plainToolTip(QStringLiteral("Copy the new ") + label));
    const MarkedField marked = markedField(field);
    m_now->setWords(marked.now, marked.separator);
    m_new->setWords(marked.next, marked.separator);
}

void FieldChange::setCopied(bool copied)
{
    m_copied = copied;
    if (!m_copy)
        return;
    m_copy->setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    setSymbolIcon(m_copy, copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), 13, RDColor::secondary);
}

} // namespace velmora::recommendations
