#include "pages/ratings/ReviewRow.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Stars.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/ListingParts.h"
#include "service/CountryFlag.h"
#include "service/TextTrim.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

constexpr int kFoldAfter = 240;

// The developer's reply behind a thin bar in the page colour.
class ReplyBlock final : public QWidget
{
public:
    ReplyBlock(const QString &reply, QWidget *parent)
        : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 0, 0);
        row->setSpacing(6);
        // The whole reply is in the secondary colour, under the reply bubble.
        auto *symbolColumn = new QVBoxLayout;
        symbolColumn->setContentsMargins(0, 2, 0, 0);
        symbolColumn->addWidget(new SymbolGlyph(QStringLiteral("bubble.left"), 10, RDColor::secondary, this));
        symbolColumn->addStretch(1);
        row->addLayout(symbolColumn);
        m_text = new SelectableText(reply, uiFont(11), RDColor::secondary, this);
        m_text->setObjectName(QStringLiteral("replyText"));
        row->addWidget(m_text, 1);
    }

    void setReply(const QString &reply) { m_text->setText(reply); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(12, 0, 2, height()), ratingsColour().color(0.4));
    }

private:
    SelectableText *m_text;
};

// What the title row is drawn from.
bool sameHeader(const ReviewRow::Input &a, const ReviewRow::Input &b)
{
    return a.app == b.app && a.review.rating == b.review.rating && a.review.title == b.review.title
        && reviewMetaLine(a.review) == reviewMetaLine(b.review);
}

bool hasTitle(const Review &review)
{
    return review.title && !review.title->isEmpty();
}

// Whether the title row of one is made of the widgets of the other's: the same app's icon, and a title
// on both or on neither. The row's stars, title and meta then take another rating, title or meta line in
// place; it holds nothing the user leaves on it, so it is made again otherwise.
bool sameHeaderWidgets(const ReviewRow::Input &a, const ReviewRow::Input &b)
{
    return a.app == b.app && hasTitle(a.review) == hasTitle(b.review);
}

} // namespace

bool reviewIsLong(const std::optional<QString> &body)
{
    if (!body)
        return false;
    return characterCount(*body) > kFoldAfter;
}

ReviewMetaParts reviewMetaParts(const Review &review)
{
    const QString dot = QStringLiteral(" · ");
    ReviewMetaParts parts;
    parts.before = review.author.value_or(QStringLiteral("Someone")) + dot;
    const QString flag = countryFlag(review.country);
    if (flag.isEmpty())
        parts.before += review.country.toUpper();
    else
        parts.flag = flag;
    parts.after = dot + dayText(review.reviewedAt);
    if (review.version)
        parts.after += dot + QStringLiteral("v") + *review.version;
    return parts;
}

QString reviewMetaLine(const Review &review)
{
    return reviewMetaParts(review).joined();
}

ReviewRow::ReviewRow(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 9, 0, 9);
    m_column->setSpacing(4);
    // The meta line sits at the end of the title row while the title keeps its narrowest width beside
    // it; in a narrow row it goes under the title, the column's gap below it. Beside, the title row's
    // end margin and the gap make the 16 points between the title and the meta line.
    auto *header = m_headerBox = new QWidget(this);
    header->setObjectName(QStringLiteral("reviewHeader"));
    m_headerLayout = new LeadBlockLayout(4, 0, header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setLeadAtEnd(true);
    m_header = new QHBoxLayout;
    m_header->setContentsMargins(0, 0, 12, 0);
    m_header->setSpacing(8);
    m_headerLayout->addLayout(m_header);
    m_meta = new ReviewMeta(reviewMetaParts(m_input.review), uiFont(11), header);
    m_headerLayout->addWidget(m_meta);
    m_column->addWidget(header);
    fillHeader();
    showBody();
    showReply();
    setOpen(m_open);
}

void ReviewRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    const bool newTitleRow = !sameHeaderWidgets(input, m_input);
    const bool redrawTitleRow = !sameHeader(input, m_input);
    m_input = input;
    // A new reply or a fixed typo reaches the row in place: the text the user selected and the More
    // button that has the focus stay.
    if (newTitleRow) {
        while (QLayoutItem *item = m_header->takeAt(0)) {
            retireWidget(item->widget());
            delete item;
        }
        fillHeader();
        m_meta->setParts(reviewMetaParts(m_input.review));
    } else if (redrawTitleRow) {
        updateHeader();
    }
    showBody();
    showReply();
    setOpen(m_open);
}

void ReviewRow::fillHeader()
{
    const Review &review = m_input.review;
    if (m_input.app) {
        auto *icon = new AppStoreIcon(appIconUrl(m_input.app->iconUrl), 14, m_headerBox);
        icon->setToolTip(plainToolTip(m_input.app->name));
        m_header->addWidget(icon, 0, Qt::AlignVCenter);
    }
    m_stars = new Stars(double(review.rating), 10, m_headerBox);
    m_header->addWidget(m_stars, 0, Qt::AlignVCenter);
    m_title = nullptr;
    if (hasTitle(review)) {
        m_title = new TextLabel(*review.title, uiFont(13, QFont::Medium), RDColor::ink, m_headerBox);
        m_title->setLines(TextLabel::Lines::wrap);
        m_title->setMaxLines(2);
        m_header->addWidget(m_title, 1);
    } else {
        m_header->addStretch(1);
    }
    m_headerLayout->setBesideFrom(m_header->minimumSize().width());
    // Read after the title, as it is drawn.
    m_meta->raise();
}

void ReviewRow::updateHeader()
{
    const Review &review = m_input.review;
    m_stars->setValue(double(review.rating));
    if (m_title)
        m_title->setText(*review.title);
    m_meta->setParts(reviewMetaParts(review));
}

void ReviewRow::showBody()
{
    const std::optional<QString> &body = m_input.review.body;
    if (!body || body->isEmpty()) {
        retireWidget(std::exchange(m_button, nullptr));
        retireWidget(std::exchange(m_body, nullptr));
        return;
    }
    if (m_body) {
        m_body->setText(*body);
    } else {
        m_body = new SelectableText(*body, uiFont(13), RDColor::secondary, this);
        m_column->insertWidget(m_column->indexOf(m_headerBox) + 1, m_body);
    }
    if (!reviewIsLong(body)) {
        retireWidget(std::exchange(m_button, nullptr));
        return;
    }
    if (m_button)
        return;
    m_button = new QPushButton(this);
    m_button->setFlat(true);
    m_button->setFont(uiFont(11));
    linkPointer(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { setOpen(!m_open); });
    m_column->insertWidget(m_column->indexOf(m_body) + 1, m_button, 0, Qt::AlignLeft);
}

void ReviewRow::showReply()
{
    const std::optional<QString> &reply = m_input.review.response;
    if (!reply || reply->isEmpty()) {
        retireWidget(std::exchange(m_reply, nullptr));
        return;
    }
    if (m_reply) {
        static_cast<ReplyBlock *>(m_reply)->setReply(*reply);
        return;
    }
    m_reply = new ReplyBlock(*reply, this);
    m_column->addWidget(m_reply);
}

void ReviewRow::setOpen(bool open)
{
    m_open = open;
    if (!m_body)
        return;
    if (!m_button) {
        m_body->setMaxLines(0);
        return;
    }
    m_button->setText(open ? QStringLiteral("Less") : QStringLiteral("More"));
    // Folded: at most three lines of the text, as high as those lines are laid out (a cap from the font's
    // line spacing is a few points short of them).
    m_body->setMaxLines(open ? 0 : 3);
}

} // namespace velmora::ratings
