/*
 * Builds the headline's labels and rows once, then fills them from the texts held in m_input. The
 * constructor that takes a payload turns it into texts and delegates, so both ways in share one
 * layout. setInput compares with m_input and, when something differs, stores the new texts and
 * calls showInput, which rewrites the changeable lines and hides those without content. The labels
 * are children of this widget or of m_changeRow, so Qt deletes them with it.
 */
#include "pages/ratings/RatingsHeadline.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Stars.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::ratings {

RatingsHeadline::RatingsHeadline(const Payload &data, std::size_t appCount, OverviewPeriod period, QWidget *parent)
    : RatingsHeadline(ratingsHeadlineTexts(data, appCount, period), parent)
{
}

RatingsHeadline::RatingsHeadline(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new TextLabel(QStringLiteral("Ratings"), uiFont(17, QFont::DemiBold), RDColor::ink, this), 0, Qt::AlignBaseline);
    titleRow->addStretch();
    m_title = new TextLabel(QString(), uiFont(11), RDColor::muted, this);
    m_title->setKeepsIdealWidth(true);
    titleRow->addWidget(m_title, 0, Qt::AlignBaseline);
    column->addLayout(titleRow);
    column->addSpacing(6);

    auto *averageRow = new QHBoxLayout;
    averageRow->setSpacing(14);
    m_average = new TextLabel(QString(), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink, this);
    m_average->setKeepsIdealWidth(true);
    averageRow->addWidget(m_average, 0, Qt::AlignVCenter);
    m_stars = new Stars(0, 24, this);
    averageRow->addWidget(m_stars, 0, Qt::AlignVCenter);
    averageRow->addStretch();
    column->addLayout(averageRow);
    column->addSpacing(2);
    m_basis = new TextLabel(QString(), uiFont(15), RDColor::secondary, this);
    m_basis->setLines(TextLabel::Lines::wrap);
    column->addWidget(m_basis);

    // The change line with the gap above it, hidden whole when there is no comparison.
    m_changeRow = new QWidget(this);
    auto *changeColumn = new QVBoxLayout(m_changeRow);
    changeColumn->setContentsMargins(0, 4, 0, 0);
    changeColumn->setSpacing(0);
    auto *changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    m_change = new TextLabel(QString(), uiFont(13, QFont::Medium, 0, true), RDColor::muted, m_changeRow);
    m_change->setKeepsIdealWidth(true);
    changeRow->addWidget(m_change);
    m_changeTail = new TextLabel(QString(), uiFont(13, QFont::Medium, 0, true), RDColor::muted, m_changeRow);
    // In a narrow window the tail goes on under itself rather than being cut.
    m_changeTail->setLines(TextLabel::Lines::wrap);
    // Stretch 1 against the trailing stretch of 0 gives the tail the spare width, so it wraps as
    // late as the window allows.
    changeRow->addWidget(m_changeTail, 1);
    changeRow->addStretch();
    changeColumn->addLayout(changeRow);
    column->addWidget(m_changeRow);
    // Called directly because m_input already equals the input and setInput would return early.
    // The labels it writes to must all exist by now.
    showInput();
}

void RatingsHeadline::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void RatingsHeadline::showInput()
{
    m_title->setText(m_input.title);
    m_average->setText(ratingsAverageText(m_input.average));
    // Without an average the stars are set to 0 and then hidden, so a missing average does not
    // look like a score of zero.
    m_stars->setValue(m_input.average.value_or(0));
    showWhile(m_stars, m_input.average.has_value());
    m_basis->setText(m_input.basis);
    showWhile(m_changeRow, m_input.change.has_value());
    // A missing change clears the label, so no earlier text stays behind in the hidden row.
    m_change->setText(m_input.change.value_or(QString()));
    m_change->setColour(toneDynamicColor(m_input.changeGood));
    m_changeTail->setText(m_input.changeTail);
    showWhile(m_changeTail, !m_input.changeTail.isEmpty());
}

} // namespace velmora::ratings
