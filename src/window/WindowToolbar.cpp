#include "window/WindowToolbar.h"

#include "design/Palette.h"
#include "design/Symbols.h"
#include "pages/overview/OverviewPeriod.h"
#include "window/CountryMenuText.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QIcon searchIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(0, 0, 16, 16), 14, RDColor::secondary.color());
    return QIcon(pixmap);
}

} // namespace

WindowToolbar::WindowToolbar(std::function<void(const QString &)> setPeriod, std::function<void()> toggleSearch,
                             QWidget *parent)
    : QWidget(parent)
    , m_setPeriod(std::move(setPeriod))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_segments(new QWidget(this))
    , m_periods(new QButtonGroup(this))
    , m_country(new QToolButton(this))
    , m_search(new QToolButton(this))
{
    setObjectName(QStringLiteral("windowToolbar"));
    setFixedHeight(52);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(10);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    QFont subFont = m_subtitle->font();
    subFont.setPixelSize(11);
    m_subtitle->setFont(subFont);
    titles->addStretch(1);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    row->addLayout(titles);
    row->addStretch(1);

    m_segments->setToolTip(QStringLiteral("Period, for every page"));
    auto *segmentRow = new QHBoxLayout(m_segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    for (OverviewPeriod period : allOverviewPeriods()) {
        auto *button = new QPushButton(overviewPeriodSegment(period), m_segments);
        button->setObjectName(QStringLiteral("period-") + overviewPeriodRawValue(period));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        m_periods->addButton(button, int(period));
        segmentRow->addWidget(button);
    }
    m_periods->setExclusive(true);
    connect(m_periods, &QButtonGroup::idClicked, this,
            [this](int id) { m_setPeriod(overviewPeriodRawValue(OverviewPeriod(id))); });
    row->addWidget(m_segments);
    row->addStretch(1);

    m_country->setObjectName(QStringLiteral("countryMenu"));
    m_country->setPopupMode(QToolButton::InstantPopup);
    m_country->setAutoRaise(true);
    m_country->hide();
    row->addWidget(m_country);

    // On Linux the Search pill lives at the trailing end of the toolbar; the key is Ctrl+K.
    m_search->setObjectName(QStringLiteral("searchPill"));
    m_search->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_search->setIcon(searchIcon());
    const QString hint = QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
    m_search->setText(QStringLiteral("Search") + QStringLiteral("        ") + hint);
    m_search->setToolTip(QStringLiteral("Jump to any view or search (%1)").arg(hint));
    m_search->setMinimumWidth(136 + 8);
    m_search->setFocusPolicy(Qt::NoFocus);
    m_search->setStyleSheet(QStringLiteral("QToolButton#searchPill { border: 1px solid %1; border-radius: 14px;"
                                           " padding: 4px 10px; color: %2; background: %3; }")
                                .arg(RDColor::border.color().name(), RDColor::secondary.color().name(),
                                     RDColor::card.color().name()));
    connect(m_search, &QToolButton::clicked, this, [toggleSearch] { toggleSearch(); });
    row->addWidget(m_search);
}

void WindowToolbar::setTitle(const QString &title, const std::optional<QString> &subtitle)
{
    m_title->setText(title);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(RDColor::ink.color().name()));
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(RDColor::secondary.color().name()));
}

void WindowToolbar::setPeriod(const QString &periodRaw, bool shown)
{
    m_segments->setVisible(shown);
    m_periods->button(int(overviewPeriodOrMonth(periodRaw)))->setChecked(true);
}

void WindowToolbar::setCountry(const std::optional<ToolbarCountry> &country)
{
    if (country == m_choice && country.has_value() == m_choice.has_value()) {
        if (country)
            m_choice->pick = country->pick;
        return;
    }
    m_choice = country;
    m_country->setVisible(country.has_value());
    if (!country)
        return;
    m_country->setText(toolbarCountryLabel(country->current));
    m_country->setToolTip(QStringLiteral("App Store country: ") + toolbarCountryName(country->current));
    auto *menu = new QMenu(m_country);
    auto *group = new QActionGroup(menu);
    for (const QString &code : country->codes) {
        QString text = toolbarCountryFlag(code) + QLatin1Char(' ') + toolbarCountryName(code);
        auto *action = menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(code == country->current);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] {
            if (m_choice && m_choice->pick)
                m_choice->pick(code);
        });
    }
    if (QMenu *old = m_country->menu())
        old->deleteLater();
    m_country->setMenu(menu);
}

void WindowToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::page.color());
    painter.fillRect(QRect(0, height() - 1, width(), 1), RDColor::border.color());
}

} // namespace velmora
