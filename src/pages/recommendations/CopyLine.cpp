/*
 * Lays out a text in a tinted box, its length against a limit and a button that puts the text on
 * the clipboard. The text and limit are fixed when the line is built, so the count, its colour and
 * the button's enabled state are worked out once there. Only the copied flag changes later: a
 * click sets it and a timer clears it, both through setCopied, which keeps the icon in step.
 */
#include "pages/recommendations/CopyLine.h"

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
#include "pages/recommendations/ListingWording.h"
#include "service/TextTrim.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

constexpr int kCopiedMilliseconds = 1500;

} // namespace

CopyLine::CopyLine(const QString &text, qint64 limit, bool highlighted, QWidget *parent)
    : QWidget(parent), m_text(text), m_limit(limit)
{
    auto *row = bareRow(this, 8);
    auto *box = highlighted ? new FilledBox(RDColor::accentSoft, 1.0, 6, QMargins(8, 5, 8, 5), this)
                            : new FilledBox(RDColor::track, 0.6, 6, QMargins(8, 5, 8, 5), this);
    // The box gets a display form of the text, while copy() hands over m_text itself.
    m_box = new SelectableText(copyLineShownText(text), uiFont(12.5, QFont::Normal, 0.0, true), RDColor::ink, box);
    box->contentLayout()->addWidget(m_box);
    row->addWidget(box, 1, Qt::AlignTop);

    m_count = new TextLabel(plainIntegerText(characterCount(text)) + QLatin1Char('/') + plainIntegerText(limit),
                            uiFont(11.5), isOver() ? BrandColor::red : RDColor::secondary, this);
    m_count->setKeepsIdealWidth(true);
    auto *countHolder = new QWidget(this);
    auto *countColumn = bareColumn(countHolder, 0);
    // The row aligns its parts to the top, so this gap lowers the count towards the box's first
    // line, also when a long text wraps.
    countColumn->addSpacing(6);
    countColumn->addWidget(m_count);
    row->addWidget(countHolder, 0, Qt::AlignTop);

    m_copy = new QToolButton(this);
    m_copy->setAutoRaise(true);
    setNameAndTip(m_copy, QStringLiteral("Copy"));
    m_copy->setEnabled(!text.isEmpty());
    linkPointer(m_copy);
    connect(m_copy, &QToolButton::clicked, this, &CopyLine::copy);
    auto *copyHolder = new QWidget(this);
    auto *copyColumn = bareColumn(copyHolder, 0);
    copyColumn->addSpacing(4);
    copyColumn->addWidget(m_copy);
    row->addWidget(copyHolder, 0, Qt::AlignTop);
    // Gives the button its first icon, so it has to come after m_copy exists.
    setCopied(false);
}

bool CopyLine::isOver() const
{
    // A text exactly at the limit still fits: 30 of 30 is not over, 31 of 30 is.
    return m_limit < characterCount(m_text);
}

void CopyLine::copy()
{
    if (m_text.isEmpty())
        return;
    copyToClipboard(m_text);
    setCopied(true);
    // Every click starts its own reset; the earliest one still running ends the check mark.
    QTimer::singleShot(kCopiedMilliseconds, this, [this] { setCopied(false); });
}

void CopyLine::setCopied(bool copied)
{
    m_copied = copied;
    setSymbolIcon(m_copy, copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), 13, RDColor::secondary);
}

} // namespace velmora::recommendations
