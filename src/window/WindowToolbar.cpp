/*
 * Builds the toolbar row and fits it to whatever width the window leaves. The title, icon, country
 * and accessory setters store or apply their state and then run fitControls(), as does each
 * resize; setPeriod() does so when the period control appears or disappears. fitControls()
 * measures the full texts, picks the roomiest look that fits, shortens the title if it must, and
 * ends in placeSegments(), which positions the period control by hand because it is not in the
 * layout. Choices by the user leave through callbacks: the period and search ones given to the
 * constructor, and the pick function that came with the current country.
 */
#include "window/WindowToolbar.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/SegmentedControl.h"
#include "design/Symbols.h"
#include "design/WidgetColours.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "service/CountryFlag.h"
#include "store/OverviewPeriod.h"
#include "window/CountryMenuText.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Yields the display text of the shortcut in the platform's own notation, for the pill and its
// tooltip; it registers no shortcut.
QString searchHint()
{
    return QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
}

// Gives a label one kit colour while it keeps inheriting every other role.
// The capsule that asks for the palette: a magnifier, "Search" and the key hint at the trailing end.
class SearchPill final : public QToolButton
{
public:
    SearchPill(const QString &hint, QWidget *parent)
        : QToolButton(parent)
        , m_hint(hint)
    {
        setText(QStringLiteral("Search"));
        // Hover tracking repaints the pill when the pointer enters or leaves, which the
        // underMouse() test in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        linkPointer(this);
        // A Tab stop, never focused by a click.
        setFocusPolicy(Qt::TabFocus);
        // Gives the pill its first fixed size; it measures m_hint, so the hint has to be set by
        // then.
        setCompact(false);
    }

    // A compact pill is only its magnifier, for a toolbar that has no room for the words.
    void setCompact(bool compact)
    {
        m_compact = compact;
        setFixedSize(widthWhen(compact), 28);
        update();
    }
    bool isCompact() const { return m_compact; }
    // Takes the look as an argument so that neededWidth() can measure both looks without switching
    // the pill. The wide look adds 104 pixels of padding, icon and word to the hint: a hint of 40
    // gives 144 and is raised to 150, a hint of 60 gives 164.
    int widthWhen(bool compact) const
    {
        const int hintWidth = QFontMetrics(uiFont(11, QFont::Medium)).horizontalAdvance(m_hint);
        return compact ? 28 : std::max(150, 10 + 16 + 6 + 60 + hintWidth + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.setBrush(underMouse() ? RDColor::track.color() : RDColor::card.color());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        if (m_compact) {
            drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(6, 6, 16, 16), 14, RDColor::secondary.color());
            if (showsFocusRing(this))
                paintFocusRing(painter, QRectF(rect()), height() / 2.0);
            return;
        }
        drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(10, 6, 16, 16), 14, RDColor::secondary.color());
        painter.setFont(uiFont(12, QFont::Normal));
        painter.setPen(RDColor::secondary.color());
        // The text starts at 32, the 10 + 16 + 6 that widthWhen() reserves for margin, magnifier
        // and gap; a change to one has to be made in the other.
        painter.drawText(QRectF(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        painter.setFont(uiFont(11, QFont::Medium));
        painter.setPen(RDColor::muted.color());
        painter.drawText(QRectF(0, 0, width() - 12, height()), Qt::AlignVCenter | Qt::AlignRight, m_hint);
        if (showsFocusRing(this))
            paintFocusRing(painter, QRectF(rect()), height() / 2.0);
    }

private:
    QString m_hint;
    bool m_compact = false;
};

// The labels keep the order of allOverviewPeriods(), so a segment's index is also its period's
// index. The constructor and setPeriod() rely on that in both directions.
QStringList periodSegmentLabels()
{
    QStringList labels;
    for (OverviewPeriod period : allOverviewPeriods())
        labels.append(overviewPeriodSegment(period));
    return labels;
}

} // namespace

// Both callbacks are called without a check, so neither may be empty. The segments and the period
// button are children of the toolbar but never join its layout.
WindowToolbar::WindowToolbar(std::function<void(const QString &)> setPeriod, std::function<void()> toggleSearch,
                             QWidget *parent)
    : QWidget(parent)
    , m_setPeriod(std::move(setPeriod))
    , m_icon(new overview::AllAppsIcon({}, 28, this))
    , m_appIcon(new AppStoreIcon(std::nullopt, 28, this))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_segments(new SegmentedControl(periodSegmentLabels(), this))
    , m_periodButton(new QToolButton(this))
    , m_country(new QToolButton(this))
    , m_search(new SearchPill(searchHint(), this))
{
    setObjectName(QStringLiteral("windowToolbar"));
    setFixedHeight(52);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(10);

    // Both icons only repeat the title beside them.
    m_icon->setObjectName(QStringLiteral("titleIcon"));
    m_icon->setAccessibleName(QString());
    // Both icons start hidden, matching the default m_shownIcon of kind none, so a first
    // setTitleIcon() with no icon can return early and still be right.
    m_icon->hide();
    m_appIcon->setObjectName(QStringLiteral("titleAppIcon"));
    m_appIcon->setAccessibleName(QString());
    m_appIcon->hide();
    row->addSpacing(4);
    row->addWidget(m_icon);
    row->addWidget(m_appIcon);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    // Plain text keeps a title containing markup characters literal, and so in step with the width
    // that titleWidth() measures for it.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(uiFont(15, QFont::DemiBold));
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(uiFont(11, QFont::Normal));
    // Equal stretches above and below keep the titles vertically centred, also when the subtitle
    // is hidden and the title stands alone.
    titles->addStretch(1);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    row->addLayout(titles);
    row->addStretch(1);

    m_segments->setObjectName(QStringLiteral("periodSegments"));
    m_segments->setAccessibleName(QStringLiteral("Period"));
    m_segments->setToolTip(QStringLiteral("Period, for every page"));
    for (int i = 0; i < m_segments->count(); ++i)
        m_segments->segment(i)->setObjectName(QStringLiteral("period-") + overviewPeriodRawValue(allOverviewPeriods().at(i)));
    connect(m_segments, &SegmentedControl::activated, this,
            [this](int index) { m_setPeriod(overviewPeriodRawValue(allOverviewPeriods().at(index))); });
    // The segments sit in the toolbar's centre (placeSegments), not after the title, so they stay put
    // while titles of different lengths come and go.

    // Where the segments have no room, one button shows the period and offers the others in a menu.
    m_periodButton->setObjectName(QStringLiteral("periodMenu"));
    m_periodButton->setAccessibleName(QStringLiteral("Period"));
    // Copies the tooltip text, so the segments' own tooltip must already be set.
    m_periodButton->setToolTip(m_segments->toolTip());
    m_periodButton->setAutoRaise(true);
    m_periodButton->setFocusPolicy(Qt::TabFocus);
    m_periodButton->setFont(uiFont(12, QFont::Medium));
    FocusRingOverlay::whileFocused(m_periodButton, 6);
    m_periodButton->hide();
    auto *periodMenu = new QMenu(m_periodButton);
    // An action group is exclusive by default, so the menu shows one checked period at a time.
    auto *periodGroup = new QActionGroup(periodMenu);
    for (int i = 0; i < m_segments->count(); ++i) {
        QAction *action = periodMenu->addAction(overviewPeriodSegment(allOverviewPeriods().at(i)));
        action->setCheckable(true);
        periodGroup->addAction(action);
        // Connected to triggered, which setChecked() does not emit, so the check marks set by
        // setPeriod() do not call back into m_setPeriod.
        connect(action, &QAction::triggered, this, [this, i] { m_setPeriod(overviewPeriodRawValue(allOverviewPeriods().at(i))); });
    }
    m_periodMenu = periodMenu;
    connect(m_periodButton, &QToolButton::clicked, this, [this] {
        m_periodMenu->popup(m_periodButton->mapToGlobal(QPoint(0, m_periodButton->height() + 2)));
    });

    m_country->setObjectName(QStringLiteral("countryMenu"));
    m_country->setAutoRaise(true);
    m_country->setFocusPolicy(Qt::TabFocus);
    FocusRingOverlay::whileFocused(m_country, 6);
    m_country->hide();
    // The menu pops up without a nested event loop.
    connect(m_country, &QToolButton::clicked, this, [this] {
        // There is no menu until setCountry() has been given a country.
        if (m_countryMenu)
            m_countryMenu->popup(m_country->mapToGlobal(QPoint(0, m_country->height() + 2)));
    });
    row->addWidget(m_country);

    // The Search pill lives at the trailing end of the toolbar; the key is Ctrl+K.
    m_search->setObjectName(QStringLiteral("searchPill"));
    m_search->setToolTip(QStringLiteral("Jump to any view or search (%1)").arg(searchHint()));
    connect(m_search, &QToolButton::clicked, this, [toggleSearch] { toggleSearch(); });
    row->addWidget(m_search);
    setWidgetColour(m_title, QPalette::WindowText, RDColor::ink);
    setWidgetColour(m_subtitle, QPalette::WindowText, RDColor::secondary);
}

// Keeps the full texts because the labels may hold shortened ones; every later fit starts again
// from these. The subtitle's visibility is set before fitControls(), since titleWidth() leaves out
// a hidden subtitle. A subtitle that is present but empty still counts as shown.
void WindowToolbar::setTitle(const QString &title, const std::optional<QString> &subtitle)
{
    m_titleText = title;
    m_subtitleText = subtitle.value_or(QString());
    m_subtitle->setVisible(subtitle.has_value());
    fitControls();
}

void WindowToolbar::setTitleIcon(const ToolbarIcon &icon)
{
    if (icon == m_shownIcon)
        return;
    m_shownIcon = icon;
    using Kind = ToolbarIcon::Kind;
    if (icon.kind == Kind::allApps)
        m_icon->setUrls(icon.urls);
    // value(0) gives no address for an empty list, where at(0) would be out of range.
    if (icon.kind == Kind::app)
        m_appIcon->setUrl(icon.urls.value(0));
    m_icon->setVisible(icon.kind == Kind::allApps);
    m_appIcon->setVisible(icon.kind == Kind::app);
    fitControls();
}

void WindowToolbar::setPeriod(const QString &periodRaw, bool shown)
{
    // An index of -1, for a period that is not in the list, leaves every menu entry unchecked and
    // the button's text empty.
    const int current = int(allOverviewPeriods().indexOf(overviewPeriodOrMonth(periodRaw)));
    m_segments->setCurrentIndex(current);
    const QList<QAction *> choices = m_periodMenu->actions();
    for (int i = 0; i < choices.size(); ++i)
        choices.at(i)->setChecked(i == current);
    m_periodButton->setText(current >= 0 ? overviewPeriodSegment(allOverviewPeriods().at(current)) + QStringLiteral(" ▾") : QString());
    // A new fit is run only when the control comes or goes, not for each change of period.
    if (shown != m_periodShown) {
        m_periodShown = shown;
        fitControls();
    }
}

void WindowToolbar::setCountry(const std::optional<ToolbarCountry> &country)
{
    if (country == m_choice && country.has_value() == m_choice.has_value()) {
        // An equal country keeps the button and menu as they are but still takes the new callback,
        // so a later pick reaches the latest one given.
        if (country)
            m_choice->pick = country->pick;
        return;
    }
    m_choice = country;
    m_country->setVisible(country.has_value());
    if (country) {
        m_country->setText(plainButtonText(toolbarCountryLabel(country->current)));
        m_country->setToolTip(plainToolTip(QStringLiteral("App Store country: ") + regionName(country->current)));
    }
    fitControls();
    if (country)
        fillCountryMenu(*country);
}

void WindowToolbar::fillCountryMenu(const ToolbarCountry &country)
{
    // One menu for every page, filled again only when the list changes and checked in place, so a menu
    // the user has open stays open through a page that publishes its country again.
    if (!m_countryMenu) {
        m_countryMenu = new QMenu(m_country);
        m_countryGroup = new QActionGroup(m_countryMenu);
    }
    if (country.codes != m_countryCodes) {
        m_countryCodes = country.codes;
        // Clearing deletes the menu's own actions, and a deleted action leaves its group, so
        // m_countryGroup holds just the new entries afterwards.
        m_countryMenu->clear();
        for (const QString &code : country.codes) {
            auto *action = m_countryMenu->addAction(plainButtonText(countryFlag(code) + QLatin1Char(' ') + regionName(code)));
            action->setCheckable(true);
            action->setData(code);
            m_countryGroup->addAction(action);
            connect(action, &QAction::triggered, this, [this, code] {
                // Looks up m_choice when the entry is triggered instead of capturing a callback,
                // because the entries outlive a change of page while the code list stays the same.
                // With no country set, the pick is dropped.
                if (m_choice && m_choice->pick)
                    m_choice->pick(code);
            });
        }
    }
    // Runs on each fill, also when the entries were kept, since the current country can change
    // within the same list.
    for (QAction *action : m_countryGroup->actions())
        action->setChecked(action->data().toString() == country.current);
}

void WindowToolbar::setPageAccessory(QWidget *widget)
{
    if (widget == m_accessory)
        return;
    auto *row = static_cast<QHBoxLayout *>(layout());
    // m_accessory is a QPointer, so it is already null here if the page has deleted its control.
    if (m_accessory) {
        row->removeWidget(m_accessory);
        m_accessory->hide();
    }
    m_accessory = widget;
    if (widget) {
        widget->setParent(this);
        // The country button stays in the row while hidden, so its index is valid as the insertion
        // point.
        row->insertWidget(row->indexOf(m_country), widget);
        // Setting a new parent hides a widget, so it has to be shown explicitly.
        widget->show();
    }
    fitControls();
}

// Where the controls at the trailing end begin.
int WindowToolbar::trailingLeft() const
{
    // Asked while the toolbar is still hidden too, so by the controls' own shown state.
    if (m_accessory && !m_accessory->isHidden())
        return m_accessory->geometry().left();
    return !m_country->isHidden() ? m_country->geometry().left() : m_search->geometry().left();
}

// Adds up the row for a look that need not be the one on screen. With a title width of 200,
// segments of 300, a wide pill of 150 and no icon, accessory or country, it is 16 + 4 + 200 + (16
// + 300 + 12) + 150 + 10 = 708; a compact pill of 28 brings it to 586.
int WindowToolbar::neededWidth(bool compactSearch, bool compactPeriod) const
{
    const auto shownWidth = [](const QWidget *widget, int spacing) {
        return widget && !widget->isHidden() ? widget->sizeHint().width() + spacing : 0;
    };
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    int needed = margins.left() + 4 + shownWidth(m_icon, spacing) + shownWidth(m_appIcon, spacing) + titleWidth();
    // The 16 and 12 are the gaps that placeSegments() keeps before and after the period control,
    // so the numbers must change together.
    if (m_periodShown)
        needed += 16 + (compactPeriod ? m_periodButton->sizeHint().width() : m_segments->sizeHint().width()) + 12;
    else
        needed += spacing;
    needed += shownWidth(m_accessory, spacing) + shownWidth(m_country, spacing);
    needed += static_cast<const SearchPill *>(m_search)->widthWhen(compactSearch);
    return needed + margins.right();
}

// Measures the full texts, not what the labels show, so an earlier shortening cannot influence the
// next fit. The wider line counts, plus 2 pixels of slack.
int WindowToolbar::titleWidth() const
{
    const int title = m_title->fontMetrics().horizontalAdvance(m_titleText);
    const int subtitle = m_subtitle->isHidden() ? 0 : m_subtitle->fontMetrics().horizontalAdvance(m_subtitleText);
    return std::max(title, subtitle) + 2;
}

void WindowToolbar::fitControls()
{
    // From the roomiest look to the tightest: the search pill gives up its words first, then the period
    // segments fold into one button with a menu. The title only ever gives way (with an ellipsis) when
    // even that does not leave it room.
    auto *pill = static_cast<SearchPill *>(m_search);
    // Continuing the 708 and 586 of neededWidth(): at a width of 600 only the pill folds, at 560
    // the segments fold as well.
    const bool compactSearch = neededWidth(false, false) > width();
    const bool compactPeriod = compactSearch && neededWidth(true, false) > width();
    if (pill->isCompact() != compactSearch)
        pill->setCompact(compactSearch);
    m_segments->setVisible(m_periodShown && !compactPeriod);
    m_periodButton->setVisible(m_periodShown && compactPeriod);
    const int spare = width() - neededWidth(compactSearch, compactPeriod);
    // Only a shortage changes the title's room: a spare of -26 cuts a title width of 200 to 174,
    // while a positive spare leaves it at 200. The room never drops below zero.
    const int room = std::max(0, titleWidth() + std::min(0, spare));
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, room));
    m_subtitle->setText(m_subtitle->fontMetrics().elidedText(m_subtitleText, Qt::ElideRight, room));
    m_title->setToolTip(spare < 0 ? plainToolTip(m_titleText) : QString());
    m_title->setMaximumWidth(room);
    m_subtitle->setMaximumWidth(room);
    // Applies the layout at once, because placeSegments() reads the geometry of the titles and the
    // trailing controls, which would otherwise still be the old one.
    layout()->activate();
    placeSegments();
}

void WindowToolbar::placeSegments()
{
    QWidget *period = m_segments;
    if (!m_periodButton->isHidden()) {
        // No layout sizes this button, so it is resized to its current text before its width is
        // used.
        m_periodButton->resize(m_periodButton->sizeHint().width(), 28);
        period = m_periodButton;
    }
    const int w = period->width();
    const int right = trailingLeft() - 12;
    const int titleRight = std::max(m_title->geometry().right(), !m_subtitle->isHidden() ? m_subtitle->geometry().right() : 0);
    int x = (width() - w) / 2;
    // In a toolbar 1000 wide, a control of 300 would start at 350; a title ending at 380 pushes it
    // to 396.
    x = std::max(x, titleRight + 16);
    // The trailing limit is applied last and therefore wins over the title's gap: with right at
    // 628 the same control goes back to 328.
    x = std::min(x, right - w);
    period->move(x, (height() - period->height()) / 2);
}

void WindowToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitControls();
}

void WindowToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::page.color());
    painter.fillRect(QRect(0, height() - 1, width(), 1), RDColor::border.color());
}

} // namespace velmora
