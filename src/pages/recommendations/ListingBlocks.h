#pragma once

#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "pages/recommendations/ListingChangeBody.h"

#include <QWidget>

namespace velmora {
class InfoDot;
class TextLabel;
}

namespace velmora::recommendations {

// The page's top line: "Listing", then what the suggestions rest on and its explanation. Fed again, it
// changes its texts in place; an open explanation stays open.
class ListingHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingHeader)

public:
    struct Input
    {
        QString facts;
        QString info;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit ListingHeader(const Input &input, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    InfoDot *infoDot() const { return m_info; }

private:
    Input m_input;
    TextLabel *m_facts;
    InfoDot *m_info;
};

// The main card: whether the shown angle is the recommended one, its change as a headline, the fields
// it leaves alone, then its body. The texts and the body change in place.
class ListingMainCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingMainCard)

public:
    using Input = ListingChangeBody::Input;

    explicit ListingMainCard(const Input &input, QWidget *parent = nullptr);
    void setInput(const Input &input);
    TextLabel *headline() const { return m_headline; }
    ListingChangeBody *body() const { return m_body; }

private:
    void showTexts(const RecommendationsPayload::Angle &angle);

    TextLabel *m_kind;
    TextLabel *m_headline;
    TextLabel *m_unchanged;
    ListingChangeBody *m_body;
};

// "Also worth fixing": the fixes on one panel, a hairline between two. The rows are drawn again only
// when the fixes change.
class ListingFixes final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingFixes)

public:
    using Input = QList<RecommendationsPayload::Fix>;

    explicit ListingFixes(const Input &input, QWidget *parent = nullptr);
    void setInput(const Input &input);

private:
    DrawnBlock<Input> *m_rows;
};

} // namespace velmora::recommendations
