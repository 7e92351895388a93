/*
 * Shows the headline and the tiles of a deep dive. DeepDiveFacts builds its labels once, and
 * setInput then refills them and keeps one card per tile title, so new data changes widgets in
 * place. A tile card switches between a figure with a note and a row of painted words, depending
 * on whether the tile carries words.
 */
#include "pages/keywords/DeepDiveFacts.h"

#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::keywords {

namespace {

// A word of the search with a check or a cross after it.
class ListingWordView final : public QWidget
{
public:
    ListingWordView(const ListingWordChip &chip, QWidget *parent) : QWidget(parent), m_chip(chip)
    {
        setObjectName(QStringLiteral("listingWord"));
        setToolTip(plainToolTip(chip.toolTip));
        const QFontMetricsF metrics(uiFont(13.5, QFont::DemiBold));
        // The width is the word rounded up, a gap of 3 and a symbol of 12. A word 40.2 wide gives
        // 41 + 15 = 56; rounding down could clip its last letter.
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(chip.word))) + 3 + 12, int(std::ceil(metrics.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Has to be the font measured in the constructor, or the word no longer fits the fixed
        // size.
        painter.setFont(uiFont(13.5, QFont::DemiBold));
        painter.setPen(RDColor::ink.color());
        // Takes the same 3 + 12 off again: at a width of 56 the word has 41 and the symbol starts
        // at 44. Change these numbers together with the constructor's.
        const double textWidth = width() - 15;
        painter.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_chip.word);
        drawSymbol(painter, m_chip.inListing ? QStringLiteral("checkmark") : QStringLiteral("xmark"), QRectF(textWidth + 3, 0, 12, height()), 11,
                   (m_chip.inListing ? RDColor::good : RDColor::bad).color());
    }

private:
    ListingWordChip m_chip;
};

// The painted words of the listing tile; they hold nothing the user did, so a change draws them anew.
QWidget *listingWordsRow(const QList<ListingWordChip> &words, QWidget *parent)
{
    // No words, no row: a tile with a figure has nothing to draw here.
    if (words.isEmpty())
        return nullptr;
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 10);
    layout->setContentsMargins(0, 2, 0, 0);
    for (const ListingWordChip &chip : words)
        layout->addWidget(new ListingWordView(chip, row));
    // Takes the spare width, so the words stay together at the left.
    layout->addStretch(1);
    return row;
}

} // namespace

// One tile: its title over a figure and a note, or over the words of the search.
class DeepDiveTileCard final : public Card
{
public:
    explicit DeepDiveTileCard(QWidget *parent)
        : Card(14, 16, parent)
        , m_title(new TextLabel(QString(), uiFont(12), RDColor::secondary, this))
        , m_valueRow(new QWidget(this))
        , m_value(new TextLabel(QString(), uiFont(24, QFont::DemiBold, 0.0, true), RDColor::ink, m_valueRow))
        , m_note(new TextLabel(QString(), uiFont(12), RDColor::muted, m_valueRow))
        , m_words(new DrawnBlock<QList<ListingWordChip>>(QStringLiteral("listingWords"), listingWordsRow, this))
    {
        setObjectName(QStringLiteral("deepDiveTile"));
        contentLayout()->setSpacing(4);
        contentLayout()->addWidget(m_title);
        auto *row = bareRow(m_valueRow, 6);
        m_value->setKeepsIdealWidth(true);
        // Aligned by baseline because the figure's font is twice the size of the note's. The note
        // alone has a stretch, so it takes the width the figure leaves.
        row->addWidget(m_value, 0, Qt::AlignBaseline);
        row->addWidget(m_note, 1, Qt::AlignBaseline);
        contentLayout()->addWidget(m_valueRow);
        contentLayout()->addWidget(m_words);
    }

    void setInput(const DeepDiveTile &tile)
    {
        m_title->setText(tile.title);
        m_value->setText(tile.value);
        m_note->setText(tile.note);
        // A tile with words has no figure; hiding the row keeps its empty labels from taking up a
        // line above the words.
        m_valueRow->setVisible(tile.words.isEmpty());
        m_words->setInput(tile.words);
    }

private:
    TextLabel *m_title;
    // Stays declared ahead of m_value and m_note: members are initialised in this order, and both
    // labels take this widget as their parent.
    QWidget *m_valueRow;
    TextLabel *m_value;
    TextLabel *m_note;
    DrawnBlock<QList<ListingWordChip>> *m_words;
};

// Lays out everything that stays for the widget's life, with empty texts until the first setInput.
// The tile row starts empty, and m_tiles gets its placer here, before any card is asked for.
DeepDiveFacts::DeepDiveFacts(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deepDiveFacts"));
    auto *column = bareColumn(this, 16);

    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("deepDiveHeadline"));
    auto *lines = bareColumn(block, 2);
    m_figure = new TextLabel(QString(), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink, block);
    m_figure->setKeepsIdealWidth(true);
    m_figure->setObjectName(QStringLiteral("deepDiveFigure"));
    lines->addWidget(m_figure);
    m_sentence = new TextLabel(QString(), uiFont(15), RDColor::secondary, block);
    m_sentence->setObjectName(QStringLiteral("deepDiveSentence"));
    lines->addWidget(m_sentence);
    auto *change = new QHBoxLayout;
    change->setContentsMargins(0, 4, 0, 0);
    change->setSpacing(8);
    const QFont changeFont = uiFont(13, QFont::Medium, 0.0, true);
    m_change = new TextLabel(QString(), changeFont, RDColor::secondary, block);
    m_change->setObjectName(QStringLiteral("deepDiveChange"));
    m_change->setKeepsIdealWidth(true);
    // Its text is fixed; showHeadline only shows or hides it.
    m_dot = new TextLabel(QStringLiteral("·"), changeFont, RDColor::muted, block);
    m_since = new TextLabel(QString(), changeFont, RDColor::secondary, block);
    m_since->setObjectName(QStringLiteral("deepDiveTop10Since"));
    m_since->setKeepsIdealWidth(true);
    change->addWidget(m_change);
    change->addWidget(m_dot);
    change->addWidget(m_since);
    change->addStretch(1);
    lines->addLayout(change);
    column->addWidget(block);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    column->addLayout(tiles);
    m_tiles.setPlacer(boxPlacer(tiles, 0, 1, Qt::AlignTop));
}

void DeepDiveFacts::setInput(const Input &input)
{
    // m_fed lets the first input through even when it equals the empty one m_input starts with.
    // After that, an equal input costs only the comparison.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    // Stored before showHeadline, which takes no argument and reads the headline from here.
    m_input = input;
    showHeadline();
    // Each tile's title names it: the page shows at most one tile of each.
    QStringList keys;
    for (const DeepDiveTile &tile : m_input.tiles) {
        // Keyed by title, so a new figure for "Best" goes to the card that already shows "Best",
        // even when the tiles around it come or go.
        m_tiles.ensure(tile.title, [this] { return new DeepDiveTileCard(this); })->setInput(tile);
        keys.append(tile.title);
    }
    // Comes after the loop, when the keys name every tile of this input.
    m_tiles.reconcile(keys);
}

void DeepDiveFacts::showHeadline()
{
    const DeepDiveHeadline &headline = m_input.headline;
    m_figure->setText(headline.figure);
    // The large size suits a short "#4"; the sentence-like "Not in the top 200" gets 34 so that it
    // takes less width.
    m_figure->setTextFont(uiFont(headline.ranked ? 56 : 34, QFont::Bold, -1.2, true));
    m_sentence->setText(headline.sentence);
    m_change->setVisible(headline.change.has_value());
    // With no change the label is already hidden, so its old text and colour can stay until the
    // next change overwrites them.
    if (headline.change) {
        m_change->setText(headline.change->text);
        m_change->setColour(toneDynamicColor(headline.change->good));
    }
    // The dot parts two texts, so it needs both: with only a change or only a "since" it would
    // hang beside a lone label.
    m_dot->setVisible(headline.change && headline.top10Since);
    m_since->setVisible(headline.top10Since.has_value());
    m_since->setText(headline.top10Since.value_or(QString()));
}

} // namespace velmora::keywords
