/*
 * Supplies the widgets and the column arithmetic that posts views are put together from: an
 * equal-column card grid, painted chips, keyed bar rows, a titled card, figure rows and an
 * animated fold. Widgets take new values through setters, so a change reuses existing children
 * where it can and hands surplus ones to retireWidget. Size hints and painting or placing draw on
 * the same helpers, so what is measured is also what is drawn. The fold only reports a click
 * through its signal; its state changes when setOpen is called.
 */
#include "pages/posts/PostsBlocks.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/CapsuleTag.h"
#include "design/CardButton.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/HeightEase.h"
#include "design/KeyedColumn.h"
#include "design/MotionCurve.h"
#include "design/PlainText.h"
#include "design/PressableAccessible.h"
#include "design/StaticLines.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/posts/PostsColors.h"
#include "pages/posts/PostsTexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::posts {

namespace {

// The cases of postsChipLook fill these fields by position, so a new or moved field means changing
// each of those lists too.
struct PostsChipLook
{
    QFont font;
    DynamicColor text;
    DynamicColor fill;
    qreal padding = 7;
    qreal height = 20;
    // A floor for the measured text width, so chips with short texts come out equally wide.
    qreal minTextWidth = 0;
    bool capsule = false;
};

// Both sizeHint and paintEvent take the look from here, so the font that is measured is the font
// that is drawn. Colours stay dynamic and are resolved only while painting.
PostsChipLook postsChipLook(PostsChipKind kind, const QString &text)
{
    switch (kind) {
    case PostsChipKind::trait:
        return {uiFont(11, QFont::DemiBold), RDColor::secondary, RDColor::track, 7, 20, 0, false};
    case PostsChipKind::traitStrong:
        return {uiFont(11, QFont::DemiBold), funnelStepColor(FunnelStep::posts), funnelStepTint(FunnelStep::posts), 7, 20, 0, false};
    case PostsChipKind::verdict:
        return {uiFont(11, QFont::Bold), RDColor::secondary, RDColor::track, 8, 20, 0, true};
    case PostsChipKind::verdictClear:
        return {uiFont(11, QFont::Bold), PostsColor::verdictText, PostsColor::verdictFill, 8, 20, 0, true};
    case PostsChipKind::rank:
        // Only the dash changes the text colour; fill and size stay the same, so a missing rank
        // keeps its column aligned. The 40 floor plus 4 padding on each side makes the chip at
        // least 48 wide.
        return {uiFont(11.5, QFont::DemiBold, 0, true), text == text::dash ? RDColor::muted : RDColor::accent, RDColor::accentSoft, 4, 22,
                40, false};
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn about a kind left out.
    return {};
}

TextLabel *postsLabel(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

// The fold's header reads out as a button whose value says whether the fold is open.
class PostsFoldHeaderAccessible final : public PressableAccessible
{
public:
    explicit PostsFoldHeaderAccessible(QAbstractButton *header) : PressableAccessible(header, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // The state is read from the parent fold on each query, so nothing has to be kept in step
    // here. Other kinds of text, and a header without a fold as its parent, fall back to the base
    // class.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            if (const auto *fold = qobject_cast<const PostsFold *>(widget()->parentWidget()))
                return fold->stateText();
        }
        return PressableAccessible::text(kind);
    }
};

// Qt offers this factory objects of other classes as well, so it answers only for a card button
// whose direct parent is a fold. A null result lets Qt go on to its other factories.
QAccessibleInterface *postsFoldHeaderAccessible(const QString &, QObject *object)
{
    auto *header = qobject_cast<RDCardButton *>(object);
    if (header && qobject_cast<PostsFold *>(header->parentWidget()))
        return new PostsFoldHeaderAccessible(header);
    return nullptr;
}

} // namespace

// Takes the gaps off the width and shares out the rest: 900 wide with 3 columns and 12 spacing
// gives (900 - 24) / 3 = 292. A column count below 1 counts as 1, and a width smaller than the
// gaps gives 0 rather than a negative column.
qreal equalColumnWidth(qreal width, int columns, qreal spacing)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (width - (n - 1) * spacing) / n);
}

// Starts at the largest count and drops columns until one is wide enough. With 500 wide, at most
// 3, narrowest 200 and spacing 12, three columns would be about 158.7 each, two are 244, so the
// answer is 2. A single column is accepted however narrow it is.
int columnsThatFit(qreal width, int most, qreal narrowest, qreal spacing)
{
    int columns = std::max(1, most);
    while (columns > 1 && equalColumnWidth(width, columns, spacing) < narrowest)
        --columns;
    return columns;
}

// The row and column arithmetic below works on the full width and does not subtract margins, so
// they have to stay zero.
CardGridLayout::CardGridLayout(int spacing, QWidget *parent) : ItemListLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// Measuring, placing and the row count of ThreeAcross all ask here, so they agree on where a row
// breaks.
int CardGridLayout::columnsAt(int width) const
{
    return columnsThatFit(width, kMostColumns, kNarrowestColumn, m_spacing);
}

// Gives one height per row, that of its tallest item. The column width is floored just as in
// setGeometry, so wrapped text is measured at the width it will be given.
std::vector<int> CardGridLayout::rowHeights(int width) const
{
    const int columns = columnsAt(width);
    const int column = int(std::floor(equalColumnWidth(width, columns, m_spacing)));
    std::vector<int> heights;
    int i = 0;
    for (QLayoutItem *item : shownItems()) {
        // The row's entry must exist before heights.back() is read below; the first item of each
        // row opens it.
        if (i % columns == 0)
            heights.push_back(0);
        const int height = item->hasHeightForWidth() ? item->heightForWidth(column) : item->sizeHint().height();
        heights.back() = std::max(heights.back(), height);
        ++i;
    }
    return heights;
}

// Adds one gap fewer than there are rows: heights 80 and 100 with spacing 12 make 192. The empty
// case is split off because size() - 1 on an unsigned zero would wrap.
int CardGridLayout::heightForWidth(int width) const
{
    const std::vector<int> heights = rowHeights(width);
    int total = 0;
    for (const int height : heights)
        total += height;
    return heights.empty() ? 0 : total + m_spacing * int(heights.size() - 1);
}

// No real width is known here, so the height is worked out for a nominal 900; heightForWidth gives
// the height for the actual width.
QSize CardGridLayout::sizeHint() const
{
    const int width = 900;
    return QSize(width, heightForWidth(width));
}

// A zero minimum lets the parent shrink the grid freely; it then answers with fewer columns
// instead of holding the window wide.
QSize CardGridLayout::minimumSize() const
{
    return QSize(0, 0);
}

// Each x is rounded from the exact fractional column, so rounding errors do not add up along a
// row. Three columns in 700 with spacing 10 are 226.67 wide: the cells start at 0, 237 and 473 and
// are 226 wide, which ends the last one at 699.
void CardGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int columns = columnsAt(rect.width());
    const qreal column = equalColumnWidth(rect.width(), columns, m_spacing);
    const std::vector<int> heights = rowHeights(rect.width());
    int y = rect.y();
    int i = 0;
    for (QLayoutItem *item : shownItems()) {
        const int row = i / columns;
        const int x = rect.x() + int(std::round((i % columns) * (column + m_spacing)));
        item->setGeometry(QRect(x, y, int(std::floor(column)), heights.at(std::size_t(row))));
        ++i;
        // The step down comes after the last cell of a row, while row still names the row just
        // filled.
        if (i % columns == 0)
            y += heights.at(std::size_t(row)) + m_spacing;
    }
}

ThreeAcross::ThreeAcross(const std::vector<QWidget *> &items, int spacing, QWidget *parent)
    : QWidget(parent), m_grid(new CardGridLayout(spacing, this))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask for the height at a given width, and the
    // grid would keep the height of its nominal hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    append(items);
}

// Rounds up, so a partly filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3, and no
// items give 0.
int ThreeAcross::rowCount() const
{
    const int columns = m_grid->columnsAt(width());
    return (m_grid->count() + columns - 1) / columns;
}

void ThreeAcross::append(const std::vector<QWidget *> &items)
{
    for (QWidget *item : items) {
        item->setParent(this);
        m_grid->addWidget(item);
    }
}

// Cells whose visibility was already set explicitly are left alone, so one hidden on purpose stays
// hidden.
void ThreeAcross::place(const QList<QWidget *> &items)
{
    if (!refillLayout(m_grid, this, items))
        return;
    for (QWidget *cell : items) {
        // Shown now rather than on the layout's later turn, so the grid's new height is known at once.
        if (!cell->testAttribute(Qt::WA_WState_ExplicitShowHide))
            cell->show();
    }
}

PostsChip::PostsChip(const QString &text, PostsChipKind kind, QWidget *parent) : QWidget(parent), m_text(text), m_kind(kind)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted rather than held by a label, so a screen reader gets it from the
    // accessible name. setChip has to renew it along with the text.
    setAccessibleName(text);
}

// An equal chip returns early and causes no new layout. Otherwise both calls at the end are
// needed: the kind and the text can change the width, and a chip that keeps its size would not be
// repainted by the layout alone.
void PostsChip::setChip(const QString &text, PostsChipKind kind)
{
    if (text == m_text && kind == m_kind)
        return;
    m_text = text;
    m_kind = kind;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize PostsChip::sizeHint() const
{
    // Layouts ask a chip's size many times and pages are made again with the same chips: the text's
    // width is shaped once for every chip that shows it.
    const PostsChipLook look = postsChipLook(m_kind, m_text);
    // The floor applies to the text before padding is added: a rank text 18 wide counts as 40 and
    // yields a chip 48 wide. Rounding up below keeps a fractional width from cutting the text.
    const qreal textWidth = std::max(look.minTextWidth, StaticLines::shared().advance(m_text, look.font));
    return QSize(int(std::ceil(textWidth + 2 * look.padding)), int(look.height));
}

QSize PostsChip::minimumSizeHint() const
{
    return sizeHint();
}

void PostsChip::paintEvent(QPaintEvent *)
{
    const PostsChipLook look = postsChipLook(m_kind, m_text);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the look's own height in the widget: a chip stretched to 24 with a look of 20 is
    // inset by 2 above and below.
    const QRectF shape = QRectF(rect()).adjusted(0, (height() - look.height) / 2, 0, -(height() - look.height) / 2);
    if (look.capsule) {
        paintCapsule(painter, shape, m_text, CapsuleStyle { look.fill.color(), std::nullopt, look.font, look.text.color(), look.padding, 0 });
        return;
    }
    const qreal radius = 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill.color());
    painter.drawRoundedRect(shape, radius, radius);
    painter.setFont(look.font);
    painter.setPen(look.text.color());
    // The extra pixel lets a text that exceeds the padded width by a rounding error be drawn whole
    // instead of elided.
    painter.drawText(shape.adjusted(look.padding, 0, -look.padding, 0), Qt::AlignCenter,
                     elidedLine(QFontMetricsF(look.font), m_text, shape.width() - 2 * look.padding + 1));
}

FlowChips::FlowChips(const std::vector<FlowChip> &chips, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setChips(chips);
}

// Chips are reused by position, not by text. An equal list is skipped only while chips exist, so
// an empty list still runs through to the layout calls.
void FlowChips::setChips(const std::vector<FlowChip> &chips)
{
    if (!m_chips.empty() && chips == m_input)
        return;
    m_input = chips;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const FlowChip &chip = chips[i];
        // The index rises by one and each missing chip is appended at once, so it can equal the
        // size but not pass it.
        if (i == m_chips.size()) {
            m_chips.push_back(new TraitChip(chip.text, chip.strong, this));
        } else {
            m_chips[i]->setChip(chip.text, chip.strong ? PostsChipKind::traitStrong : PostsChipKind::trait);
        }
        // Set for reused chips too, since an empty help has to clear the tip of the chip's former
        // trait.
        m_chips[i]->setToolTip(plainToolTip(chip.help.value_or(QString())));
    }
    while (m_chips.size() > chips.size()) {
        retireWidget(m_chips.back());
        m_chips.pop_back();
    }
    updateGeometry();
    // Placed directly as well, because new chips in an unchanged width may bring no resize event.
    place();
}

// Counts the leading chips that fit, with a gap before each but the first. Widths 60, 50 and 70
// with spacing 5 in 120 use 60, then 115, and the third would need 190, so the count is 2.
// Counting stops at the first misfit even if a later chip is narrower, and a first chip that is
// too wide still counts.
int FlowChips::fittingCount(const std::vector<int> &widths, int width, int spacing)
{
    int used = 0;
    int count = 0;
    for (int w : widths) {
        const int next = used + (count > 0 ? spacing : 0) + w;
        if (next > width)
            break;
        used = next;
        ++count;
    }
    return widths.empty() ? 0 : std::max(1, count);
}

// Each chip adds its gap and the last gap is taken off again: 60 and 50 give 115.
QSize FlowChips::sizeHint() const
{
    if (m_chips.empty())
        return QSize(0, 0);
    int width = 0;
    for (const TraitChip *chip : m_chips)
        width += chip->sizeHint().width() + 5;
    return QSize(width - 5, 20);
}

// The width may shrink to zero because place hides the chips that no longer fit.
QSize FlowChips::minimumSizeHint() const
{
    return QSize(0, m_chips.empty() ? 0 : 20);
}

void FlowChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FlowChips::place()
{
    std::vector<int> widths;
    for (const TraitChip *chip : m_chips)
        widths.push_back(chip->sizeHint().width());
    m_shown = fittingCount(widths, width(), 5);
    int x = 0;
    for (int i = 0; i < int(m_chips.size()); ++i) {
        TraitChip *chip = m_chips[std::size_t(i)];
        chip->setVisible(i < m_shown);
        // Only the first chip may be narrowed, to the line's width but at least 1, and then elides
        // its text. Later chips keep their full width, as they are hidden when they do not fit.
        const int w = std::min(widths[std::size_t(i)], i == 0 ? std::max(width(), 1) : widths[std::size_t(i)]);
        chip->setGeometry(x, (height() - 20) / 2, w, 20);
        x += w + 5;
    }
}

// The start of a bar: an app's tag, else a text, and a trait chip after the text when the bar has one.
class PostsBarLeading final : public QWidget
{
public:
    explicit PostsBarLeading(QWidget *parent)
        : QWidget(parent)
        , m_line(new QHBoxLayout(this))
        , m_text(postsLabel(QString(), 11, QFont::Normal, RDColor::secondary, this))
    {
        m_line->setContentsMargins(0, 0, 0, 0);
        m_line->setSpacing(4);
        m_line->addWidget(m_text, 1);
    }

    // The row may have shown another bar before, so each part is set or hidden here, including
    // those the new bar lacks.
    void setBar(const PostsBarRow &bar)
    {
        // An app's tag is made again only for another app.
        if (bar.app != m_app) {
            retireWidget(m_tag);
            m_tag = bar.app ? new AppTag(appIdentity(*bar.app), 16, this) : nullptr;
            if (m_tag)
                m_line->insertWidget(0, m_tag);
            m_app = bar.app;
        }
        m_text->setText(bar.leading);
        m_text->setLines(bar.leadingLines > 1 ? TextLabel::Lines::wrap : TextLabel::Lines::one);
        m_text->setVisible(!bar.app);
        // The chip is made when a bar first needs one; afterwards it is hidden rather than
        // removed, ready for the next bar.
        if (bar.chip && !m_chip) {
            m_chip = new TraitChip(QString(), false, this);
            m_line->addWidget(m_chip);
        }
        if (m_chip) {
            m_chip->setChip(bar.chip.value_or(QString()), PostsChipKind::trait);
            m_chip->setToolTip(plainToolTip(bar.chipHelp));
            m_chip->setVisible(bar.chip.has_value());
        }
    }

private:
    QHBoxLayout *m_line;
    TextLabel *m_text;
    TraitChip *m_chip = nullptr;
    QPointer<AppTag> m_tag;
    std::optional<TrackedApp> m_app;
};

// Holds plain pointers, so a copy of a row refers to the same widgets. Within setBars a null bar
// marks a row already taken; shown is false for a spare row kept for later use.
struct PostsBars::Row
{
    MiniBarRow *bar = nullptr;
    PostsBarLeading *leading = nullptr;
    QString key;
    bool shown = false;
};

PostsBars::PostsBars(qreal leadingWidth, int spacing, QWidget *parent) : QWidget(parent), m_leadingWidth(leadingWidth)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
}

// Defined here because destroying the vector of rows needs the complete Row type.
PostsBars::~PostsBars() = default;

QList<MiniBarRow *> PostsBars::rows() const
{
    QList<MiniBarRow *> shown;
    for (const Row &row : m_rows) {
        if (row.shown)
            shown.append(row.bar);
    }
    return shown;
}

// Matches rows to bars by key first, then gives the remaining bars spare rows, and makes new ones
// only when none are left. With rows a, b, c and bars c, d, bar c keeps its row, d takes over the
// row of a, and the row of b is hidden as a spare.
void PostsBars::setBars(const std::vector<PostsBarRow> &bars)
{
    std::vector<Row> ordered;
    std::vector<Row> free;
    std::vector<Row> rows = std::move(m_rows);
    // Rows that keep their keys first, in the new order.
    std::vector<std::optional<Row>> placed(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.bar && row.key == bars[i].key; });
        if (it != rows.end()) {
            placed[i] = *it;
            // Marks the row as taken, so a second bar with the same key gets a row of its own
            // instead of sharing this widget.
            it->bar = nullptr;
        }
    }
    for (Row &row : rows) {
        if (row.bar)
            free.push_back(row);
    }
    // Reversed so that taking from the back hands spare rows out in their former order.
    std::reverse(free.begin(), free.end());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (!placed[i]) {
            if (!free.empty()) {
                placed[i] = free.back();
                free.pop_back();
            } else {
                Row made;
                made.leading = new PostsBarLeading(nullptr);
                made.bar = new MiniBarRow(0, bars[i].fill, QString(), RDColor::ink, m_leadingWidth, made.leading, this);
                placed[i] = made;
            }
        }
        Row row = *placed[i];
        const PostsBarRow &bar = bars[i];
        row.key = bar.key;
        row.shown = true;
        row.leading->setBar(bar);
        row.bar->setInput({bar.share, bar.fill, bar.value, RDColor::ink});
        row.bar->setToolTip(plainToolTip(bar.help));
        ordered.push_back(row);
    }
    QList<QWidget *> widgets;
    for (const Row &row : ordered)
        widgets.append(row.bar);
    // Spare rows lose their key, so they are not matched by it later, and go behind the shown ones
    // in both the layout and the list.
    for (Row &row : free) {
        row.shown = false;
        row.key.clear();
        widgets.append(row.bar);
        ordered.push_back(row);
    }
    // The cast relies on the constructor having installed a QVBoxLayout; another layout type there
    // would make it invalid.
    boxPlacer(static_cast<QVBoxLayout *>(layout()))(widgets);
    for (const Row &row : ordered)
        row.bar->setVisible(row.shown);
    m_rows = std::move(ordered);
    // With no bars the whole widget hides, so a surrounding layout does not leave a gap for it.
    setVisible(!bars.empty());
}

RepeatCard::RepeatCard(const QString &title, const QString &verdict, bool clear, const QString &headline, const QString &help,
                       QWidget *parent)
    : Card(16, 16, parent)
    , m_verdict(new VerdictChip(verdict, clear, this))
    , m_headlineLabel(postsLabel(headline, 17, QFont::DemiBold, RDColor::ink, this))
{
    contentLayout()->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(postsLabel(title, 14, QFont::DemiBold, RDColor::ink, this), 1);
    header->addSpacing(8);
    header->addWidget(m_verdict);
    contentLayout()->addLayout(header);
    m_headlineLabel->setLines(TextLabel::Lines::wrap);
    contentLayout()->addWidget(m_headlineLabel);
    // The chip and the label already have their texts, but this call also sets the stored
    // headline, the tooltip and whether the verdict shows.
    setTexts(verdict, clear, headline, help);
}

void RepeatCard::setTexts(const QString &verdict, bool clear, const QString &headline, const QString &help)
{
    m_verdict->setChip(verdict, clear ? PostsChipKind::verdictClear : PostsChipKind::verdict);
    // An empty verdict would otherwise leave a bare, padded capsule in the header.
    m_verdict->setVisible(!verdict.isEmpty());
    m_headline = headline;
    m_headlineLabel->setText(headline);
    setToolTip(plainToolTip(help));
}

// The five cells go straight into a grid passed in by the caller, so rows sharing that grid line
// up column by column. The cells start empty until setFigures fills them.
BeforeDuringRow::BeforeDuringRow(QGridLayout *grid, int row, QWidget *parent)
    : m_name(postsLabel(QString(), 11.5, QFont::Normal, RDColor::secondary, parent))
    , m_before(new PostsRankChip(QString(), parent))
    , m_arrow(postsLabel(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, parent))
    , m_during(new PostsRankChip(QString(), parent))
    , m_value(new TextLabel(QString(), uiFont(11.5, QFont::DemiBold, 0, true), RDColor::muted, parent))
{
    m_name->setKeepsIdealWidth(true);
    m_value->setKeepsIdealWidth(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    moveTo(grid, row);
}

// When beforeAfterChange gives no result, the last cell shows a muted dash; otherwise its colour
// follows the result's tone.
void BeforeDuringRow::setFigures(const QString &label, double before, double during)
{
    m_name->setText(label);
    m_before->setChip(oneDecimal(before), PostsChipKind::rank);
    m_during->setChip(oneDecimal(during), PostsChipKind::rank);
    const std::optional<ChangeResult> change = beforeAfterChange(before, during);
    m_value->setText(change ? change->text : text::dash);
    m_value->setColour(change ? toneDynamicColor(change->good) : RDColor::muted);
}

// Cells leave the grid before they are added again, so each holds a single place in it. On the
// call from the constructor there is nothing to remove yet.
void BeforeDuringRow::moveTo(QGridLayout *grid, int row)
{
    for (QWidget *cell : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_before), static_cast<QWidget *>(m_arrow),
                          static_cast<QWidget *>(m_during), static_cast<QWidget *>(m_value)})
        grid->removeWidget(cell);
    grid->addWidget(m_name, row, 0);
    grid->addWidget(m_before, row, 1);
    grid->addWidget(m_arrow, row, 2, Qt::AlignCenter);
    grid->addWidget(m_during, row, 3);
    grid->addWidget(m_value, row, 4, Qt::AlignRight);
}

// The cells belong to the parent widget and not to a container of their own, so they have to be
// retired one by one.
void BeforeDuringRow::retire()
{
    for (QWidget *cell : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_before), static_cast<QWidget *>(m_arrow),
                          static_cast<QWidget *>(m_during), static_cast<QWidget *>(m_value)})
        retireWidget(cell);
}

// The climb and slip shares on the track, climbs from the left.
class PostsShareBar final : public QWidget
{
public:
    explicit PostsShareBar(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setShares(double up, double down)
    {
        m_up = up;
        m_down = down;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bar = rect();
        // The clip has to come before the fills: they are plain rectangles, and the clip gives the
        // bar its round ends.
        painter.setClipPath(capsulePath(bar));
        painter.fillRect(bar, RDColor::track.color());
        // Shares of 0.5 and 0.3 on a bar 200 wide paint 100, then 60 right after it, and leave 40
        // of track. Each share is limited on its own; if they add up to more than 1, the clip cuts
        // off the second.
        const qreal upWidth = bar.width() * std::clamp(m_up, 0.0, 1.0);
        const qreal downWidth = bar.width() * std::clamp(m_down, 0.0, 1.0);
        painter.fillRect(QRectF(bar.left(), bar.top(), upWidth, bar.height()), RDColor::good.color());
        painter.fillRect(QRectF(bar.left() + upWidth, bar.top(), downWidth, bar.height()), RDColor::bad.color());
    }

private:
    double m_up = 0;
    double m_down = 0;
};

MoveShareRow::MoveShareRow(const QString &label, const DayGroup &group, QWidget *parent)
    : QWidget(parent)
    , m_name(postsLabel(label, 11.5, QFont::Normal, RDColor::secondary, this))
    , m_bar(new PostsShareBar(this))
    , m_shares(new TextLabel(QString(), uiFont(11.5, QFont::DemiBold, 0, true), RDColor::ink, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // A fixed name width makes the bars of stacked rows start at the same x, whatever their
    // labels.
    m_name->setFixedWidth(132);
    row->addWidget(m_name);
    row->addWidget(m_bar, 1);
    m_shares->setKeepsIdealWidth(true);
    row->addWidget(m_shares);
    setGroup(label, group);
}

// A group with nothing measured gets zero shares, which avoids a division by zero. With 20
// measured, 10 up and 6 down, the shares are 0.5 and 0.3, and the tooltip gives the counts
// themselves.
void MoveShareRow::setGroup(const QString &label, const DayGroup &group)
{
    const double up = group.measured >= 1 ? double(group.up) / double(group.measured) : 0.0;
    const double down = group.measured >= 1 ? double(group.down) / double(group.measured) : 0.0;
    m_name->setText(label);
    m_bar->setShares(up, down);
    m_shares->setText(percentText(up) + QStringLiteral(" up \u00B7 ") + percentText(down) + QStringLiteral(" down"));
    setToolTip(plainToolTip(plainIntegerText(group.up) + QStringLiteral(" climbed, ") + plainIntegerText(group.down)
                            + QStringLiteral(" slipped of ") + plainIntegerText(group.measured) + QStringLiteral(" search readings")));
}

PostsFold::PostsFold(const QString &title, const QString &answer, const std::optional<QString> &help, bool open, ContentMaker content,
                     QWidget *parent)
    : QWidget(parent)
    , m_header(new RDCardButton(14, 14, this))
    , m_chevron(new RDCardChevron(m_header))
    , m_answer(postsLabel(answer, 13, QFont::Normal, RDColor::secondary, m_header))
    , m_layout(new QVBoxLayout(this))
    , m_makeContent(std::move(content))
{
    // The local static runs its initialiser once for the process, so further folds do not install
    // the factory again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(postsFoldHeaderAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *name = postsLabel(title, 13.5, QFont::DemiBold, RDColor::ink, m_header);
    name->setKeepsIdealWidth(true);
    row->addWidget(name);
    row->addWidget(m_answer, 1);
    row->addSpacing(8);
    row->addWidget(m_chevron);
    m_header->contentLayout()->addLayout(row);
    m_header->setAccessibleName(title);
    setHelp(help);
    m_layout->addWidget(m_header);
    // A click only announces the wanted state. The fold stays as it is until the receiver calls
    // setOpen, so a toggled signal that nobody handles changes nothing.
    connect(m_header, &QAbstractButton::clicked, this, [this] { emit toggled(!m_open); });
    m_header->setAccessibleDescription(stateText());
    // Comes after the header is in the layout, since opening may append the content, which belongs
    // below it.
    setOpen(open);
}

QString PostsFold::stateText() const
{
    return m_open ? QStringLiteral("Shown") : QStringLiteral("Hidden");
}

// The height a closing fold eases towards, taken at the current width because the header may wrap.
int PostsFold::headerOnlyHeight() const
{
    return m_header->hasHeightForWidth() ? m_header->heightForWidth(width()) : m_header->sizeHint().height();
}

// Opening makes the content when there is none and eases to the full height; closing eases to the
// header and then drops the content. Reopening during a close finds the content still there and
// uses it again.
void PostsFold::setOpen(bool open, bool animated)
{
    // An unchanged state is not enough to return: unless an easing is under way, the content must
    // also be present when open and absent when closed.
    if (m_open == open && (isEasingHeight(this) || (m_content != nullptr) == open))
        return;
    const bool changed = m_open != open;
    m_open = open;
    m_chevron->setRotation(open ? 90 : 0, animated);
    m_header->setAccessibleDescription(stateText());
    // Assistive tools hear of a new value only when the state really changed, not when this call
    // merely fills in missing content.
    if (changed) {
        QAccessibleValueChangeEvent event(m_header, stateText());
        QAccessible::updateAccessibility(&event);
    }
    // Read before content is added, as this is the height the easing starts from.
    const int before = height();
    const MotionCurve curve = easeInOutMotion(animated ? kPostsFoldMs : 0);
    if (open) {
        if (!m_content && m_makeContent) {
            m_content = m_makeContent(this);
            if (m_content)
                m_layout->addWidget(m_content);
        }
        if (m_content)
            m_content->show();
        // Measured after the content is in the layout and shown, so the goal includes it.
        const int goal = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
        easeHeight(this, before, goal, curve);
        return;
    }
    // The content stays drawn while the fold closes over it, and goes once it is covered.
    easeHeight(this, before, headerOnlyHeight(), curve, [this] {
        // The fold may have been opened again before the easing ended; without this check an open
        // fold would lose its content.
        if (m_open)
            return;
        retireWidget(m_content);
        // The null pointer makes the next opening call the content maker again.
        m_content = nullptr;
    });
}

void PostsFold::setAnswer(const QString &answer)
{
    m_answer->setText(answer);
}

void PostsFold::setHelp(const std::optional<QString> &help)
{
    m_header->setToolTip(plainToolTip(help.value_or(QString())));
}

// The new maker serves the next time content is made. Content that already exists is not rebuilt
// but passed to update; without an update function it stays as it was.
void PostsFold::setContentMaker(ContentMaker content, const ContentUpdate &update)
{
    m_makeContent = std::move(content);
    if (update && m_content)
        update(m_content);
}

} // namespace velmora::posts
