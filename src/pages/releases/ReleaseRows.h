#pragma once

#include "design/DrawnBlock.h"
#include "design/Palette.h"
#include "design/SelectableText.h"
#include "pages/releases/ReleaseModel.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The small rows of the Releases page: a listing with marked words, the keywords field, rank chips,
// the movement bar, the impact strip and the rows of the timeline.
namespace velmora {
class RDTag;
class TextLabel;
}

namespace velmora::releases {

// One piece of a listing text: whitespace or a word, marked when it is one of the given words
// (compared lower-cased, punctuation and symbols trimmed from both ends; shown as written). A line or
// paragraph break is a space piece: a listing field is shown as one line of text.
struct ListingPiece
{
    QString text;
    bool marked = false;
    friend bool operator==(const ListingPiece &, const ListingPiece &) = default;
};
std::vector<ListingPiece> listingPieces(const QString &text, const QStringList &markedWords);
QString listingPiecesText(const std::vector<ListingPiece> &pieces);
// The marked pieces as marks of their text: the tone on its tint, struck through when `strike`.
QList<SelectableText::Mark> listingMarks(const std::vector<ListingPiece> &pieces, DynamicColor tone, bool strike);

struct ReleaseListing
{
    std::optional<QString> title, subtitle;
    friend bool operator==(const ReleaseListing &, const ReleaseListing &) = default;
};

// The app's icon, title and subtitle on the page colour, with a tag at the end. Fed again, it changes
// its texts in place, so a selection in a text that stays as it was survives.
class ReleaseListingRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseListingRow)

public:
    struct Input
    {
        ReleaseListing listing;
        std::optional<QString> tag;
        std::map<QString, QStringList> marks; // the words to mark, by field
        friend bool operator==(const Input &, const Input &) = default;
    };

    // The icon, the tone of the marks and whether the row is muted stay as made.
    ReleaseListingRow(const std::optional<QString> &iconUrl, const ReleaseListing &listing,
                      const std::optional<QString> &tag, const std::map<QString, QStringList> &marks, DynamicColor tone,
                      bool muted, QWidget *parent = nullptr);

    void setInput(const Input &input);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Input m_input;
    bool m_fed = false;
    DynamicColor m_tone;
    bool m_muted;
    SelectableText *m_title;
    SelectableText *m_subtitle;
    RDTag *m_tag;
};

// "Keywords field" and what is known of it: the change with its word chips, the recorded text, or a
// note that it was not recorded. Fed again, it changes its texts in place, so a selection in the
// recorded text survives a refresh that leaves it as it was.
class KeywordsFieldRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordsFieldRow)

public:
    struct Input
    {
        std::optional<KeywordsFieldState> state;
        std::optional<FieldChange> change;
        std::optional<QString> version;
        bool isBaseline = false;
        QString serviceName;
        friend bool operator==(const Input &, const Input &) = default;
    };

    KeywordsFieldRow(const std::optional<KeywordsFieldState> &state, const std::optional<FieldChange> &change,
                     const std::optional<QString> &version, bool isBaseline, const QString &serviceName,
                     QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    Input m_input;
    SelectableText *m_value;
    DrawnBlock<std::pair<QStringList, QStringList>> *m_chips; // the words added and removed
    TextLabel *m_note;
};

// "Not recorded for v…" note; the service's web name comes from the settings.
QString keywordsNotRecordedText(const std::optional<QString> &version, const QString &serviceName);
// The text with a zero-width space after every comma, so a long field wraps at its commas.
QString commaBreakable(const QString &text);

// "#4" on the soft accent for the top 10, "#40" on the track, "–" when unranked.
class ReleaseRankChip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseRankChip)

public:
    explicit ReleaseRankChip(std::optional<std::int64_t> rank, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<std::int64_t> m_rank;
};

// A stacked bar of searches by movement, with a legend.
class MovementBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MovementBar)

public:
    explicit MovementBar(const ImpactSummary &summary, QWidget *parent = nullptr);
    // Widths of the segments with a count above zero, left to right, in a bar of `width` with one point
    // between neighbours; each at least two points wide.
    static std::vector<qreal> segmentWidths(const ImpactSummary &summary, qreal width);

private:
    class Bar;
};

// The downloads, conversion and top-10 columns of a change's read (top 10 only for a competitor).
class ImpactStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImpactStrip)

public:
    ImpactStrip(const ChangeEvent &event, bool isCompetitor, QWidget *parent = nullptr);
};

// One rival's update: icon, short name with " v" and the version, the day.
class RivalRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalRow)

public:
    explicit RivalRow(const ReleaseRivalMark &mark, QWidget *parent = nullptr);
};

// The listing as it stood when tracking started. Fed again, it changes its texts in place.
class BaselineRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaselineRow)

public:
    struct Input
    {
        Baseline baseline;
        bool isCompetitor = false;
        QString serviceName;
        friend bool operator==(const Input &, const Input &) = default;
    };

    BaselineRow(const Baseline &baseline, bool isCompetitor, const QString &serviceName, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    class Field;

    Input m_input;
    TextLabel *m_date;
    TextLabel *m_header;
    Field *m_title;
    Field *m_subtitle;
    KeywordsFieldRow *m_keywords;
};

} // namespace velmora::releases
