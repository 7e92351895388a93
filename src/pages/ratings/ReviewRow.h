#pragma once

#include "pages/ratings/RatingsData.h"
#include "pages/ratings/ReviewMeta.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace velmora {
class LeadBlockLayout;
class SelectableText;
class TextLabel;
}

namespace velmora::ratings {

class Stars;

// Whether a review's text is long enough to fold: more than 240 user-perceived characters.
bool reviewIsLong(const std::optional<QString> &body);
// "Someone · 🇺🇸 · Mar 5 · v2.4.1", and the same split around the flag.
QString reviewMetaLine(const Review &review);
ReviewMetaParts reviewMetaParts(const Review &review);

// One written review: stars, title and who, where, when; its text folded to three lines when long
// (More and Less), and the developer's reply.
class ReviewRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewRow)

public:
    // The review and, on a page of several apps, the app it is about.
    struct Input
    {
        Review review;
        std::optional<TrackedApp> app;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit ReviewRow(const Input &input, QWidget *parent = nullptr);
    // Draws another version of the review (or its app); the row stays open or folded as it was. An
    // equal input does nothing.
    void setInput(const Input &input);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QPushButton *openButton() const { return m_button; }
    SelectableText *bodyText() const { return m_body; }

private:
    void fillHeader();
    void updateHeader();
    void showBody();
    void showReply();

    Input m_input;
    bool m_open = false;
    QVBoxLayout *m_column;
    // The title row and the meta line, above the text.
    QWidget *m_headerBox;
    LeadBlockLayout *m_headerLayout;
    // The icon, the stars and the title, in the header box.
    QHBoxLayout *m_header;
    Stars *m_stars = nullptr;
    TextLabel *m_title = nullptr;
    ReviewMeta *m_meta = nullptr;
    SelectableText *m_body = nullptr;
    QPushButton *m_button = nullptr;
    QWidget *m_reply = nullptr;
};

} // namespace velmora::ratings
