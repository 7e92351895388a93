#pragma once

#include "design/Card.h"
#include "design/ItemListLayout.h"
#include "design/Palette.h"
#include "store/TrackedApp.h"
#include "pages/posts/PostsPatterns.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace velmora {
class AppTag;
class MiniBarRow;
class RDCardButton;
class RDCardChevron;
class TextLabel;
} // namespace velmora

// The small views the Posts page's cards are built from.
namespace velmora::posts {

// The width of each of `columns` equal columns in `width` with `spacing` between them; never negative.
qreal equalColumnWidth(qreal width, int columns, qreal spacing);

// The number of equal columns, at most `most`, that `width` holds with every column at least `narrowest`
// wide and `spacing` between them; at least one.
int columnsThatFit(qreal width, int most, qreal narrowest, qreal spacing);

// Cells in reading order, up to three to a row in equal columns, rows and columns `spacing` apart. A row
// drops a column when its columns would be narrower than a card needs to show its lines whole; each
// cell is offered its row's full height (the tallest cell's height at the column width), and a short
// last row keeps the cell width, aligned left.
class CardGridLayout final : public ItemListLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardGridLayout)

public:
    static constexpr int kMostColumns = 3;
    static constexpr int kNarrowestColumn = 300;

    CardGridLayout(int spacing, QWidget *parent = nullptr);
    // The columns the grid shows at `width`.
    int columnsAt(int width) const;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The height of each row at `width`.
    std::vector<int> rowHeights(int width) const;

    int m_spacing;
};

// The cards of a section in a CardGridLayout.
class ThreeAcross final : public QWidget
{
    Q_OBJECT

public:
    ThreeAcross(const std::vector<QWidget *> &items, int spacing, QWidget *parent = nullptr);
    CardGridLayout *grid() const { return m_grid; }
    // The rows at the present width.
    int rowCount() const;
    // Adds cells after the last.
    void append(const std::vector<QWidget *> &items);
    // Lays out exactly `items`, in order; a widget new to the grid is moved in and shown.
    void place(const QList<QWidget *> &items);

private:
    CardGridLayout *m_grid;
};

enum class PostsChipKind { trait, traitStrong, verdict, verdictClear, rank };

// A one-line chip at its ideal size: trait (teal when strong), verdict (green when clear, a capsule) or rank
// (accent, muted for "–", at least 40 wide).
class PostsChip : public QWidget
{
    Q_OBJECT

public:
    PostsChip(const QString &text, PostsChipKind kind, QWidget *parent = nullptr);
    // Another text or look in place.
    void setChip(const QString &text, PostsChipKind kind);
    const QString &text() const { return m_text; }
    PostsChipKind kind() const { return m_kind; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    PostsChipKind m_kind;
};

class TraitChip final : public PostsChip
{
    Q_OBJECT

public:
    TraitChip(const QString &text, bool strong, QWidget *parent = nullptr)
        : PostsChip(text, strong ? PostsChipKind::traitStrong : PostsChipKind::trait, parent)
    {
    }
};

class VerdictChip final : public PostsChip
{
    Q_OBJECT

public:
    VerdictChip(const QString &text, bool clear, QWidget *parent = nullptr)
        : PostsChip(text, clear ? PostsChipKind::verdictClear : PostsChipKind::verdict, parent)
    {
    }
};

class PostsRankChip final : public PostsChip
{
    Q_OBJECT

public:
    explicit PostsRankChip(const QString &text, QWidget *parent = nullptr) : PostsChip(text, PostsChipKind::rank, parent) { }
};

struct FlowChip
{
    QString text;
    bool strong = false;
    std::optional<QString> help;
    friend bool operator==(const FlowChip &, const FlowChip &) = default;
};

// As many leading chips as fit the width on one line, 5 apart; the first chip alone when none fit.
class FlowChips final : public QWidget
{
    Q_OBJECT

public:
    explicit FlowChips(const std::vector<FlowChip> &chips, QWidget *parent = nullptr);
    // Other chips: the chips there are take the new texts in order, so only a longer list makes chips.
    void setChips(const std::vector<FlowChip> &chips);
    const std::vector<FlowChip> &chips() const { return m_input; }
    // How many leading chips of the given widths fit `width`; at least 1 when there are chips.
    static int fittingCount(const std::vector<int> &widths, int width, int spacing);
    int shownCount() const { return m_shown; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    std::vector<FlowChip> m_input;
    std::vector<TraitChip *> m_chips;
    int m_shown = 0;
};

// One bar of a card's list: what it names (its key), how it starts (an app's tag, else a text of one or
// two lines, and an optional trait chip after the text), then the bar and its value.
struct PostsBarRow
{
    QString key;
    QString leading;
    int leadingLines = 1;
    std::optional<TrackedApp> app;
    std::optional<QString> chip;
    QString chipHelp;
    double share = 0;
    DynamicColor fill;
    QString value;
    QString help;
};

class PostsBarLeading;

// A short list of bars, one under another. A row stays with its key while the key is listed, and moves
// with it; a row whose key left takes a key that came, and rows left over wait hidden for the next
// feed. The bars hold nothing the user set, so a list whose figures move (a ranking losing its first
// entry) changes texts and lengths in place, never widgets.
class PostsBars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsBars)

public:
    PostsBars(qreal leadingWidth, int spacing, QWidget *parent = nullptr);
    ~PostsBars() override;
    void setBars(const std::vector<PostsBarRow> &bars);
    // The rows shown, in order.
    QList<MiniBarRow *> rows() const;

private:
    struct Row;
    qreal m_leadingWidth;
    std::vector<Row> m_rows;
};

// A "What to repeat" card: title with a verdict chip, a headline, then the caller's content.
class RepeatCard : public Card
{
    Q_OBJECT

public:
    RepeatCard(const QString &title, const QString &verdict, bool clear, const QString &headline, const QString &help,
               QWidget *parent = nullptr);
    QVBoxLayout *bodyLayout() const { return contentLayout(); }
    const QString &headline() const { return m_headline; }
    // Other texts in place; an empty verdict hides its chip.
    void setTexts(const QString &verdict, bool clear, const QString &headline, const QString &help);

private:
    VerdictChip *m_verdict;
    TextLabel *m_headlineLabel;
    QString m_headline;
};

// One row of a five-column grid: label, before chip, "→", during chip, the change (green up, red down).
// Made once at its grid row; setFigures changes the texts in place.
class BeforeDuringRow final
{
public:
    BeforeDuringRow(QGridLayout *grid, int row, QWidget *parent);
    void setFigures(const QString &label, double before, double during);
    // Moves the row's widgets to another grid row.
    void moveTo(QGridLayout *grid, int row);
    // Takes the row's widgets off the screen.
    void retire();

private:
    TextLabel *m_name;
    PostsRankChip *m_before;
    TextLabel *m_arrow;
    PostsRankChip *m_during;
    TextLabel *m_value;
};

class PostsShareBar;

// The share of a day group's searches that climbed (green) and slipped (red), with the two percents.
class MoveShareRow final : public QWidget
{
    Q_OBJECT

public:
    MoveShareRow(const QString &label, const DayGroup &group, QWidget *parent = nullptr);
    // Another label and group in place.
    void setGroup(const QString &label, const DayGroup &group);

private:
    TextLabel *m_name;
    PostsShareBar *m_bar;
    TextLabel *m_shares;
};

// A clickable header (title, short answer, chevron) over content shown while open. The open flag is the
// caller's: a click asks for the opposite through `toggled`, and setOpen shows or hides the content,
// easing the fold's height in and out. The content is made when the fold opens and kept while it stays
// open, so what the user set inside it survives; setContentMaker with an `update` hands the content
// that is shown to it. The header reads out "Shown" or "Hidden" as its value.
class PostsFold final : public QWidget
{
    Q_OBJECT

public:
    using ContentMaker = std::function<QWidget *(QWidget *parent)>;
    PostsFold(const QString &title, const QString &answer, const std::optional<QString> &help, bool open, ContentMaker content,
              QWidget *parent = nullptr);
    bool isOpen() const { return m_open; }
    // Without `animated` the fold takes its new height at once.
    void setOpen(bool open, bool animated = false);
    void setAnswer(const QString &answer);
    void setHelp(const std::optional<QString> &help);
    using ContentUpdate = std::function<void(QWidget *content)>;
    void setContentMaker(ContentMaker content, const ContentUpdate &update = {});
    RDCardButton *header() const { return m_header; }
    QWidget *content() const { return m_content; }
    // "Shown" or "Hidden".
    QString stateText() const;

signals:
    void toggled(bool open);

private:
    int headerOnlyHeight() const;

    RDCardButton *m_header;
    RDCardChevron *m_chevron;
    TextLabel *m_answer;
    QVBoxLayout *m_layout;
    ContentMaker m_makeContent;
    QPointer<QWidget> m_content;
    bool m_open = false;
};

// How long a fold or the posts list takes to open or close, in milliseconds.
inline constexpr int kPostsFoldMs = 150;

} // namespace velmora::posts
