#include "pages/ratings/ReviewRow.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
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
        auto *text = new SelectableText(reply, uiFont(11), RDColor::secondary, this);
        text->setObjectName(QStringLiteral("replyText"));
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(12, 0, 2, height()), ratingsColour().color(0.4));
    }
};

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
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
}

void ReviewRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    build();
}

void ReviewRow::build()
{
    if (m_inner)
        retireWidget(m_inner);
    m_body = nullptr;
    m_button = nullptr;
    m_inner = new QWidget(this);
    layout()->addWidget(m_inner);
    const Review &review = m_input.review;
    auto *column = new QVBoxLayout(m_inner);
    column->setContentsMargins(0, 9, 0, 9);
    column->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    if (m_input.app) {
        auto *icon = new AppStoreIcon(appIconUrl(m_input.app->iconUrl), 14, m_inner);
        icon->setToolTip(plainToolTip(m_input.app->name));
        header->addWidget(icon, 0, Qt::AlignVCenter);
    }
    header->addWidget(new Stars(double(review.rating), 10, m_inner), 0, Qt::AlignVCenter);
    if (review.title && !review.title->isEmpty()) {
        auto *title = new TextLabel(*review.title, uiFont(13, QFont::Medium), RDColor::ink, m_inner);
        title->setLines(TextLabel::Lines::wrap);
        title->setMaxLines(2);
        header->addWidget(title, 1);
    } else {
        header->addStretch(1);
    }
    header->addSpacing(8);
    header->addWidget(new ReviewMeta(reviewMetaParts(review), uiFont(11), m_inner));
    column->addLayout(header);

    if (review.body && !review.body->isEmpty()) {
        m_body = new SelectableText(*review.body, uiFont(13), RDColor::secondary, m_inner);
        column->addWidget(m_body);
        if (reviewIsLong(review.body)) {
            m_button = new QPushButton(m_inner);
            m_button->setFlat(true);
            m_button->setFont(uiFont(11));
            linkPointer(m_button);
            connect(m_button, &QPushButton::clicked, this, [this] { setOpen(!m_open); });
            column->addWidget(m_button, 0, Qt::AlignLeft);
        }
    }
    if (review.response && !review.response->isEmpty())
        column->addWidget(new ReplyBlock(*review.response, m_inner));
    setOpen(m_open);
}

void ReviewRow::setOpen(bool open)
{
    m_open = open;
    if (!m_button || !m_body)
        return;
    m_button->setText(open ? QStringLiteral("Less") : QStringLiteral("More"));
    // Folded: at most three lines of the text.
    m_body->setMaximumHeight(open ? QWIDGETSIZE_MAX : 3 * m_body->fontMetrics().lineSpacing());
}

} // namespace velmora::ratings
