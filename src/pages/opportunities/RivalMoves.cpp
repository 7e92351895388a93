#include "pages/opportunities/RivalMoves.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/ListingParts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::opportunities {

namespace {

TextLabel *moveText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

QWidget *moveFixed(QWidget *content, int width, QWidget *parent)
{
    content->setParent(parent);
    content->setFixedWidth(width);
    return content;
}

QWidget *movePositionsView(const std::optional<MovePositions> &positions, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("movePositions"));
    auto *row = bareRow(cell, 3);
    row->addStretch(1);
    if (positions) {
        row->addWidget(moveText(positions->before, 12, QFont::Medium, RDColor::secondary, cell));
        row->addWidget(new SymbolGlyph(QStringLiteral("arrow.right"), 9, RDColor::muted, cell));
        auto *now = moveText(positions->now, 12, QFont::Medium, positions->worse ? RDColor::bad : RDColor::ink, cell);
        now->setObjectName(QStringLiteral("positionNow"));
        row->addWidget(now);
    }
    return cell;
}

} // namespace

MoveRow::MoveRow(const RivalMove &move, const std::optional<TrackedApp> &app, QWidget *parent)
    : QWidget(parent), m_move(move)
{
    setObjectName(QStringLiteral("moveRow"));
    auto *row = bareRow(this, 10);
    row->setContentsMargins(0, 8, 0, 8);

    row->addWidget(moveFixed(moveText(dayText(move.date), 11.5, QFont::Normal, RDColor::muted, nullptr), 46, this));
    if (app)
        row->addWidget(new RowAppIcon(appIdentity(*app), 18, this));
    row->addWidget(new AppStoreIcon(oppIconUrl(move.app.iconUrl), 22, this));

    auto *who = new QWidget(this);
    auto *whoColumn = bareColumn(who, 1);
    auto *name = moveText(moveRivalName(move), 13, QFont::Medium, RDColor::ink, who);
    name->setObjectName(QStringLiteral("moveName"));
    whoColumn->addWidget(name);
    auto *detail = moveText(moveDetailLine(move), 11.5, QFont::Normal, RDColor::secondary, who);
    detail->setObjectName(QStringLiteral("moveDetail"));
    whoColumn->addWidget(detail);
    who->setMinimumWidth(80);
    row->addWidget(who, 1);

    const MoveAction action = moveAction(move);
    auto *actionLabel = moveText(action.text, 12, action.weight, action.colour, nullptr);
    actionLabel->setObjectName(QStringLiteral("moveAction"));
    row->addWidget(moveFixed(actionLabel, 130, this));

    auto *terms = moveText(moveTermsLabel(move.terms), 12, QFont::Normal, RDColor::ink, nullptr);
    terms->setObjectName(QStringLiteral("moveTerms"));
    terms->setToolTip(plainToolTip(move.terms.join(QStringLiteral(", "))));
    row->addWidget(moveFixed(terms, 220, this));

    row->addWidget(moveFixed(movePositionsView(movePositions(move), nullptr), 84, this));

    if (!move.important) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.6);
        setGraphicsEffect(dim);
    }
}

RivalMoves::RivalMoves(const QList<AppMove> &moves, bool showIcons, qsizetype initial, bool showAll, QWidget *parent)
    : Card(16, 16, parent), m_input { sortedMoves(moves), showIcons }, m_initial(initial), m_showAll(showAll)
{
    setObjectName(QStringLiteral("rivalMoves"));
    contentLayout()->setSpacing(12);
    setHeader();

    m_rows = new QWidget(this);
    m_rowsLayout = bareColumn(m_rows, 0);
    contentLayout()->addWidget(m_rows);
    m_rows->setVisible(!m_input.moves.isEmpty());
    fillRows();
}

void RivalMoves::setHeader()
{
    auto *header = new RDCardHeader(std::nullopt, QStringLiteral("Rival moves"), passedSummary(m_input.moves), nullptr, this);
    header->setObjectName(QStringLiteral("rivalMovesHeader"));
    header->setToolTip(plainToolTip(QStringLiteral(
        "The last 14 days, on searches where you're top 10: apps that passed you, entered the top 5, renamed, or "
        "shipped an update. New apps often get a launch boost for a few days, then fall back. Show all adds moves on "
        "searches you aren't top 10 for, dimmed.")));
    if (m_header)
        retireWidget(m_header);
    m_header = header;
    contentLayout()->insertWidget(0, header);
}

void RivalMoves::setInput(const Input &input)
{
    Input sorted { sortedMoves(input.moves), input.showIcons };
    if (sorted == m_input)
        return;
    const bool newSummary = passedSummary(sorted.moves) != passedSummary(m_input.moves);
    m_input = std::move(sorted);
    if (newSummary)
        setHeader();
    m_rows->setVisible(!m_input.moves.isEmpty());
    if (m_toggle)
        m_toggle->setTotal(m_input.moves.size());
    fillRows();
}

void RivalMoves::fillRows()
{
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        QWidget *widget = item->widget();
        if (widget && widget != m_toggle)
            delete widget;
        delete item;
    }
    if (m_input.moves.isEmpty())
        return;
    const QList<AppMove> shown = shownMoves(m_input.moves, m_showAll, m_initial);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            m_rowsLayout->addWidget(new Hairline(m_rows));
        const AppMove &entry = shown.at(i);
        m_rowsLayout->addWidget(
            new MoveRow(entry.move, m_input.showIcons ? std::optional<TrackedApp>(entry.app) : std::nullopt, m_rows));
    }
    if (m_toggle)
        m_toggle->hide();
    if (movesNeedToggle(m_input.moves, m_initial)) {
        if (!shown.isEmpty())
            m_rowsLayout->addWidget(new Hairline(m_rows));
        if (!m_toggle) {
            m_toggle = new ShowMoreButton(m_input.moves.size(), m_rows);
            m_toggle->setObjectName(QStringLiteral("movesToggle"));
            m_toggle->setChecked(m_showAll);
            connect(m_toggle, &QAbstractButton::toggled, this, [this](bool on) { setShowAll(on); });
        }
        m_rowsLayout->addSpacing(8);
        m_rowsLayout->addWidget(m_toggle);
        m_toggle->show();
        m_rowsLayout->addSpacing(8);
    }
}

void RivalMoves::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    if (m_toggle && m_toggle->isChecked() != showAll)
        m_toggle->setChecked(showAll);
    fillRows();
    emit showAllChanged(showAll);
}

QList<MoveRow *> RivalMoves::rows() const
{
    return m_rows->findChildren<MoveRow *>();
}

} // namespace velmora::opportunities
