/*
 * Shows which searches entered and which left, in two columns under a header with app filter chips
 * and the name of what is compared. Data goes one way: the card's setInput() feeds the chips, the
 * two Top10MovesColumn widgets and the show-more button, and each column feeds its rows. Picks go
 * the other way as signals. The card does not apply a pick itself; a new filter or show-all state
 * takes effect when it comes back in an input.
 */
#include "pages/top10/Top10ChangesCard.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/ShowMoreButton.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/top10/Top10Summary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::top10 {

namespace {

// Used both to cut each column's list and to decide whether the show-more button appears, so the
// two cannot disagree.
constexpr qsizetype kTop10ShownMoves = 8;

class Top10MoveDivider final : public QWidget
{
public:
    explicit Top10MoveDivider(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::border.color());
    }
};

// Gives nothing for a move without an app id and for an id that is not in the list; the caller
// treats both the same.
std::optional<TrackedApp> top10AppOf(const QList<TrackedApp> &apps, const std::optional<QString> &id)
{
    for (const TrackedApp &app : apps) {
        if (id && app.id == *id)
            return app;
    }
    return std::nullopt;
}

} // namespace

// One move: the divider above it (not above the first), the app's icon on a page of several apps, the
// term and the ranks from and to.
class Top10MoveRow final : public QWidget
{
public:
    struct Input
    {
        Top10Move move;
        bool entered = true;
        std::optional<AppIdentity> app;
        // Kept apart from app: this says whether the row has an icon at all, so a row whose app
        // was not found still gets one on a page of several apps.
        bool icons = false;
        bool first = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    // Builds the fixed parts with empty texts, for setInput() to fill. The icon is left out here
    // because the input decides whether there is one.
    explicit Top10MoveRow(QWidget *parent) : QWidget(parent)
    {
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        m_divider = new Top10MoveDivider(this);
        stack->addWidget(m_divider);
        m_line = new QHBoxLayout;
        m_line->setContentsMargins(0, 6, 0, 6);
        m_line->setSpacing(8);
        stack->addLayout(m_line);
        m_term = new TextLabel(QString(), uiFont(13), RDColor::ink, this);
        // The term alone stretches, which pushes the ranks to the right edge. They and the arrow
        // keep their ideal width, so in a narrow row the term is what gives way.
        m_line->addWidget(m_term, 1);
        m_line->addSpacing(8);
        const QFont digits = uiFont(12.5, QFont::Normal, 0.0, true);
        m_from = new TextLabel(QString(), digits, RDColor::muted, this);
        auto *arrow = new TextLabel(QStringLiteral("\u2192"), digits, RDColor::muted, this);
        m_to = new TextLabel(QString(), uiFont(12.5, QFont::DemiBold, 0.0, true), RDColor::good, this);
        for (TextLabel *label : {m_from, arrow, m_to}) {
            label->setKeepsIdealWidth(true);
            m_line->addWidget(label);
        }
    }

    void setInput(const Input &input)
    {
        // m_fed lets the first input through even if it equals a default Input, whose values the
        // widgets have not been given yet.
        if (m_fed && input == m_input)
            return;
        // Worked out before m_input is overwritten, as afterwards the comparison would find no
        // difference. It spares the icon from being rebuilt when only the term or the ranks
        // change.
        const bool iconChanged = !m_fed || input.icons != m_input.icons || input.app != m_input.app;
        m_fed = true;
        m_input = input;
        m_divider->setVisible(!input.first);
        m_term->setText(input.move.term);
        m_from->setText(Top10Summary::rankOrDash(input.move.from));
        m_to->setText(Top10Summary::rankOrDash(input.move.to));
        m_to->setColour(input.entered ? RDColor::good : RDColor::bad);
        if (iconChanged) {
            // The old icon is taken away before the new one goes in at index 0, ahead of the term.
            // With icons off the pointer becomes null, so a later change has nothing to retire.
            if (m_icon)
                retireWidget(m_icon);
            m_icon = input.icons ? new RowAppIcon(input.app, 18, this) : nullptr;
            if (m_icon)
                m_line->insertWidget(0, m_icon);
        }
    }

private:
    Input m_input;
    bool m_fed = false;
    QWidget *m_divider;
    QHBoxLayout *m_line;
    QWidget *m_icon = nullptr;
    TextLabel *m_term;
    TextLabel *m_from;
    TextLabel *m_to;
};

// "Entered" or "Left": the symbol, the title and the count, then the moves (at most eight unless all
// are shown), or "None".
class Top10MovesColumn final : public QWidget
{
public:
    // The direction is set for the column's life: it picks the title, symbol and tone here and is
    // passed to each row for the colour of its new rank.
    Top10MovesColumn(bool entered, QWidget *parent) : QWidget(parent), m_entered(entered)
    {
        setObjectName(entered ? QStringLiteral("enteredColumn") : QStringLiteral("leftColumn"));
        auto *list = new QVBoxLayout(this);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const DynamicColor tone = entered ? RDColor::good : RDColor::bad;
        auto *head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 8);
        head->setSpacing(6);
        auto *symbol = new QLabel(this);
        symbol->setPixmap(symbolIcon(entered ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"), 10, tone.color()).pixmap(10, 10));
        head->addWidget(symbol);
        auto *title = new TextLabel(entered ? QStringLiteral("Entered") : QStringLiteral("Left"), uiFont(12.5, QFont::DemiBold), tone, this);
        title->setKeepsIdealWidth(true);
        head->addWidget(title);
        m_count = new TextLabel(QString(), uiFont(12.5, QFont::DemiBold, 0.0, true), RDColor::muted, this);
        m_count->setKeepsIdealWidth(true);
        head->addWidget(m_count);
        head->addStretch(1);
        list->addLayout(head);
        m_none = new TextLabel(QStringLiteral("None"), uiFont(13), RDColor::muted, this);
        // The same 6 pixels above and below as a row's line, so "None" sits where the text of a
        // move would.
        m_none->setContentsMargins(0, 6, 0, 6);
        list->addWidget(m_none);
        list->addStretch(1);
        // Rows are placed from index 2, after the head (0) and the "None" label (1), and so above
        // the stretch. An item added before them must raise this number.
        m_rows.setPlacer(boxPlacer(list, 2));
    }

    void setInput(const std::vector<Top10Move> &moves, bool showAll, const QList<TrackedApp> &apps, bool icons)
    {
        // Counts the whole list and not just the rows shown: 12 moves read as 12 while eight rows
        // are visible.
        m_count->setText(plainIntegerText(std::int64_t(moves.size())));
        m_none->setVisible(moves.empty());
        const qsizetype shown = showAll ? qsizetype(moves.size()) : std::min<qsizetype>(kTop10ShownMoves, qsizetype(moves.size()));
        DistinctKeys keys;
        for (qsizetype i = 0; i < shown; ++i) {
            const Top10Move &move = moves[std::size_t(i)];
            // Read before take() adds this move's key below; after that the list would no longer
            // be empty and the first row would get a divider.
            const bool first = keys.size() == 0;
            const std::optional<TrackedApp> app = top10AppOf(apps, move.appId);
            // A row is looked up by its key and made only if there is none, so rows that stay are
            // refilled in place.
            Top10MoveRow *row = m_rows.ensure(keys.take(move.id()), [this] { return new Top10MoveRow(this); });
            row->setInput({move, m_entered, app ? std::optional<AppIdentity>(appIdentity(*app)) : std::nullopt, icons, first});
        }
        // Runs once the loop has gathered the shown keys. Rows left out of it go, including those
        // past the eighth when show-all is switched off.
        m_rows.reconcile(keys.list());
    }

    QList<Top10MoveRow *> rows() const { return m_rows.widgets(); }

private:
    bool m_entered;
    TextLabel *m_count;
    TextLabel *m_none;
    KeyedColumn<Top10MoveRow> m_rows;
};

Top10ChangesCard::Top10ChangesCard(QWidget *parent)
    : Card(16, 16, parent)
    , m_header(new QHBoxLayout)
    , m_chips(
          [this](AppFilterChips *chips) {
              chips->setWraps(true);
              // Index 1 puts the chips between the title and the stretch, so the title must
              // already be in the header when they are made.
              m_header->insertWidget(1, chips);
          },
              [this](const std::optional<QString> &picked) { emit filterPicked(picked); })
{
    setObjectName(QStringLiteral("changesCard"));
    QVBoxLayout *stack = contentLayout();
    stack->setSpacing(12);
    // The comparison sits at the end of the title's line while the title and the app chips keep their
    // narrowest beside it, and goes below them in a narrow card, cut with an ellipsis where even a line
    // of its own is too short for it.
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("changesHeader"));
    m_headLayout = new LeadBlockLayout(10, 0, head);
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    m_headLayout->setLeadAtEnd(true);
    m_words = new QWidget(head);
    // m_header was made without a parent; setting it on m_words gives it an owner and makes the
    // widgets added to it children of m_words.
    m_words->setLayout(m_header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(10);
    auto *title = new TextLabel(QStringLiteral("Changes"), uiFont(14, QFont::DemiBold), RDColor::ink, m_words);
    // The title keeps its width; the app chips beside it wrap instead.
    title->setSizePolicy(QSizePolicy::Fixed, title->sizePolicy().verticalPolicy());
    m_header->addWidget(title, 0, Qt::AlignTop);
    m_header->addStretch(1);
    m_headLayout->addWidget(m_words);
    m_against = new TextLabel(QString(), uiFont(11.5), RDColor::muted, head);
    m_against->setObjectName(QStringLiteral("against"));
    m_headLayout->addWidget(m_against);
    stack->addWidget(head);

    // Entered and Left share the width while each keeps its searches whole there; narrower, Left goes
    // under Entered.
    auto *columns = new QWidget(this);
    columns->setObjectName(QStringLiteral("movesColumns"));
    m_columns = new AdaptiveGridLayout(0, 24, 16, columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setTileRows(true);
    m_entered = new Top10MovesColumn(true, columns);
    m_leftColumn = new Top10MovesColumn(false, columns);
    m_columns->addWidget(m_entered);
    m_columns->addWidget(m_leftColumn);
    stack->addWidget(columns);
    m_more = new ShowMoreButton(0, this);
    // Hidden until an input brings a list longer than the cut.
    m_more->hide();
    // Only a click is the user's: the card sets the checked state itself on every input.
    connect(m_more, &QAbstractButton::clicked, this, &Top10ChangesCard::showAllPicked);
    stack->addWidget(m_more, 0, Qt::AlignLeft);
}

void Top10ChangesCard::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    // With one app, the chips get an empty list and the rows no icons, as both serve only to tell
    // apps apart.
    const bool several = input.apps.size() >= 2;
    std::vector<AppIdentity> identities;
    if (several) {
        for (const TrackedApp &app : input.apps)
            identities.push_back(appIdentity(app));
    }
    m_chips.setInput(identities, input.filter, this);
    // Measured after the chips are fed, because they are part of m_words and change its minimum
    // width.
    m_headLayout->setBesideFrom(m_words->minimumSizeHint().width());
    m_against->setText(QStringLiteral("Vs ") + input.against);
    m_entered->setInput(input.entered, input.showAll, input.apps, several);
    m_leftColumn->setInput(input.left, input.showAll, input.apps, several);
    // Both columns must be filled first, since their size hints follow their rows. The wider one
    // sets the limit for both: hints of 210 and 260 give 260.
    m_columns->setMinimumColumnWidth(std::max(m_entered->sizeHint().width(), m_leftColumn->sizeHint().width()));
    // One button serves both columns, so the longer list decides. With 12 entered and 3 left it
    // appears with a total of 12; with 8 and 8 it stays hidden.
    const qsizetype longer = qsizetype(std::max(input.entered.size(), input.left.size()));
    m_more->setVisible(longer > kTop10ShownMoves);
    m_more->setTotal(longer);
    m_more->setChecked(input.showAll);
}

} // namespace velmora::top10
