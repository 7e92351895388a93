#include "setup/SetupGuideView.h"
#include "store/FutureHelpers.h"

#include "app/AppState.h"
#include "app/StatusLine.h"
#include "design/ApplicationIcon.h"
#include "design/Buttons.h"
#include "design/ChipBackground.h"
#include "design/FocusScope.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "service/DeviceSignIn.h"
#include "setup/DialogKeyFilePicker.h"
#include "setup/GlancePreview.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/SetupSteps.h"
#include "setup/StepRailItem.h"
#include "store/MainStore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

using Step = SetupModel::Step;

namespace {

// The guide's card: nearly opaque over the blurred preview, with a faint light edge.
constexpr DynamicColor kGuideCard = dynamicColor(0xFAFAFC, 0x282A46, 240.0 / 255);
constexpr DynamicColor kGuideCardEdge = fixedColor(0xFFFFFF).withAlpha(46.0 / 255);
constexpr DynamicColor kOnInk = fixedColor(0xFFFFFF);

bool usableForFocus(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window());
}

// The guide as assistive tools see it: the preview behind the card is only a picture until the guide
// is finished, so it is left out of the tree, and a reader cannot press what the pointer cannot reach.
class GuideAccessible final : public QAccessibleWidget
{
public:
    explicit GuideAccessible(SetupGuideView *guide) : QAccessibleWidget(guide, QAccessible::Client) {}

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface *child(int index) const override { return shownChildren().value(index); }
    int indexOfChild(const QAccessibleInterface *child) const override { return int(shownChildren().indexOf(child)); }

private:
    QList<QAccessibleInterface *> shownChildren() const
    {
        auto *guide = static_cast<SetupGuideView *>(widget());
        const bool previewShown = guide->frame().finished;
        QList<QAccessibleInterface *> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && (previewShown || child->object() != guide->preview()))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *guideAccessible(const QString &, QObject *object)
{
    if (auto *guide = qobject_cast<SetupGuideView *>(object))
        return new GuideAccessible(guide);
    return nullptr;
}

} // namespace

// Hands the question to the real picker, and once it is answered gives the focus back to the guide: to
// the step's primary once a key file was read, to the control that asked after a cancel or a file that
// is no key (so Return asks again). The dialog took the focus, and what the window falls back on when
// it comes back (its first Tab stop, a rail item) is not what the next Return should press.
class SetupGuideView::FocusReturningPicker final : public KeyFilePicker
{
public:
    FocusReturningPicker(SetupGuideView &guide, KeyFilePicker &inner) : m_guide(guide), m_inner(inner) {}

    void pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder, QObject *context,
                  Picked picked) override
    {
        QPointer<SetupGuideView> guide(&m_guide);
        QPointer<QWidget> opener = m_guide.window()->focusWidget();
        m_inner.pickFile(message, confirmLabel, startFolder, context,
                         [guide, opener, picked = std::move(picked)](const std::optional<QString> &path) {
                             picked(path);
                             if (guide)
                                 guide->focusAfterDialog(opener, path.has_value());
                         });
    }

private:
    SetupGuideView &m_guide;
    KeyFilePicker &m_inner;
};

SetupGuideView::SetupGuideView(AppState &state, DeviceSignIn *signIn, MainStore &store, Actions actions, SetupModel *model,
                               KeyFilePicker *picker, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_signIn(signIn)
    , m_store(store)
    , m_actions(std::move(actions))
    , m_model(model)
{
    m_model->setParent(this);
    if (!picker) {
        m_ownPicker = std::make_unique<DialogKeyFilePicker>(this);
        picker = m_ownPicker.get();
    }
    m_picker = std::make_unique<FocusReturningPicker>(*this, *picker);
    static const bool accessibleGuide = [] {
        QAccessible::installFactory(guideAccessible);
        return true;
    }();
    Q_UNUSED(accessibleGuide);
    setWindowTitle(QStringLiteral("Set up Velmora"));
    // A click on the card's background keeps the focus in the guide, so that Return still works.
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(1000, 720);

    m_dim = new FilledBox(fixedColor(0x000000), 31.0 / 255, 0, QMargins(), this);
    m_dim->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *card = new FilledBox(kGuideCard, 1.0, 20, QMargins(24, 24, 24, 24), this);
    card->setOutline(kGuideCardEdge, 1);
    m_card = card;
    m_card->setObjectName(QStringLiteral("setupCard"));
    m_card->setFixedWidth(500);
    QVBoxLayout *column = card->contentLayout();
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *icon = new ApplicationIconView(m_card);
    icon->setObjectName(QStringLiteral("setupIcon"));
    icon->setFixedSize(44, 44);
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = plainLabel(QString(), m_card, false);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(17);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_subtitle = plainLabel(QString(), m_card);
    setWidgetColour(m_subtitle, QPalette::WindowText, RDColor::secondary);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addSpacing(16);
    m_rail = new QHBoxLayout;
    m_rail->setSpacing(0);
    for (int raw = 0; raw < SetupModel::kStepCount; ++raw) {
        auto *item = new StepRailItem(m_card);
        item->setObjectName(QStringLiteral("railStep%1").arg(raw));
        connect(item, &QAbstractButton::clicked, this, [this, raw] { m_model->setStep(Step(raw)); });
        m_rail->addWidget(item, 1);
    }
    column->addLayout(m_rail);
    column->addSpacing(16);
    column->addWidget(horizontalRule(m_card));
    column->addSpacing(16);
    m_bodyHolder = new QVBoxLayout;
    column->addLayout(m_bodyHolder);
    column->addSpacing(20);
    auto *footer = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("Back"), m_card);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (int(m_model->step()) > 0)
            m_model->setStep(Step(int(m_model->step()) - 1));
    });
    footer->addWidget(m_back);
    footer->addStretch(1);
    m_summary = plainLabel(QString(), m_card, false);
    setWidgetColour(m_summary, QPalette::WindowText, BrandColor::red);
    footer->addWidget(m_summary);
    m_primary = new PrimaryButton(QString(), m_card);
    m_primary->setObjectName(QStringLiteral("primary"));
    connect(m_primary, &QAbstractButton::clicked, this, &SetupGuideView::primaryClicked);
    footer->addWidget(m_primary);
    column->addLayout(footer);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 12);
    shadow->setColor(QColor(0, 0, 0, 64));
    m_card->setGraphicsEffect(shadow);
    // The card takes its height from its content; whenever that changes, it is placed again.
    m_card->installEventFilter(this);

    auto *banner = new FilledBox(BrandColor::ink, 1.0, 16, QMargins(20, 16, 20, 16), this);
    m_banner = banner;
    m_banner->setObjectName(QStringLiteral("doneBanner"));
    auto *bannerRow = new QHBoxLayout;
    bannerRow->setSpacing(14);
    banner->contentLayout()->addLayout(bannerRow);
    auto *stars = plainLabel(QStringLiteral("✦"), m_banner, false);
    stars->setFont(uiFont(22));
    setWidgetColour(stars, QPalette::WindowText, BrandColor::yellow);
    bannerRow->addWidget(stars);
    auto *bannerTexts = new QVBoxLayout;
    auto *allSet = plainLabel(QStringLiteral("You're all set"), m_banner, false);
    allSet->setFont(uiFont(13, QFont::DemiBold));
    setWidgetColour(allSet, QPalette::WindowText, kOnInk);
    auto *bannerDetail = plainLabel(
        QStringLiteral("Velmora syncs once a day by itself. Open this window any time from its icon in the tray."), m_banner);
    setWidgetColour(bannerDetail, QPalette::WindowText, kOnInk, 190.0 / 255);
    bannerTexts->addWidget(allSet);
    bannerTexts->addWidget(bannerDetail);
    bannerRow->addLayout(bannerTexts, 1);
    m_bannerOpen = new PrimaryButton(QStringLiteral("Open Velmora"), m_banner);
    m_bannerOpen->setObjectName(QStringLiteral("bannerOpen"));
    connect(m_bannerOpen, &QAbstractButton::clicked, this, [this] {
        if (m_actions.finish)
            m_actions.finish();
    });
    bannerRow->addWidget(m_bannerOpen);

    const auto queueRender = [this] { m_render.request(); };
    for (auto signal : { &SetupModel::stepChanged, &SetupModel::inputsChanged, &SetupModel::privateKeyChanged,
                         &SetupModel::fieldErrorsChanged, &SetupModel::fileErrorChanged, &SetupModel::checkErrorChanged,
                         &SetupModel::checkingChanged, &SetupModel::replacingChanged })
        connect(m_model, signal, this, queueRender);
    for (auto signal : { &AppState::hasKeyChanged, &AppState::syncingChanged, &AppState::statusChanged,
                         &AppState::accessChanged, &AppState::emailChanged, &AppState::lastSyncAtChanged,
                         &AppState::alertChanged })
        connect(&m_state, signal, this, queueRender);
    connect(&m_store, &MainStore::overviewChanged, this, queueRender);
    connect(&m_state, &AppState::signedInChanged, this, [this, queueRender] {
        if (m_state.signedIn() && m_model->step() == Step::SignIn)
            m_model->setStep(m_model->keyInPlace() ? Step::Check : Step::CreateKey);
        queueRender();
        restartRefreshLoop();
    });
    connect(&m_state, &AppState::syncingChanged, this, &SetupGuideView::restartRefreshLoop);
    if (m_signIn)
        connect(m_signIn, &DeviceSignIn::phaseChanged, this, queueRender);

    // The tray menu's quit key works here too, as it does in the main window.
    auto *quitKey = new QShortcut(QKeySequence(quitShortcut()), this);
    quitKey->setContext(Qt::WindowShortcut);
    connect(quitKey, &QShortcut::activated, this, &SetupGuideView::quitRequested);

    m_reload = new QTimer(this);
    m_reload->setSingleShot(true);
    connect(m_reload, &QTimer::timeout, this, &SetupGuideView::reloadStore);
    showPreview(false);
    restartRefreshLoop();
    render();
}

SetupGuideView::~SetupGuideView() = default;

void SetupGuideView::setOverviewPage(DashboardPreview::PageMaker makePage)
{
    m_makePage = std::move(makePage);
    if (m_previewIsDashboard) {
        m_previewIsDashboard = false;
        showPreview(true);
        render();
    }
}

void SetupGuideView::showPreview(bool dashboard)
{
    if (m_preview && dashboard == m_previewIsDashboard)
        return;
    delete m_preview;
    if (dashboard)
        m_preview = new DashboardPreview(m_store, m_makePage, this);
    else
        m_preview = new GlancePreview(Glance::sampleTwoApps(), this);
    m_preview->setObjectName(dashboard ? QStringLiteral("dashboardPreview") : QStringLiteral("glancePreview"));
    m_previewIsDashboard = dashboard;
    auto *blur = new QGraphicsBlurEffect(m_preview);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    m_preview->setGraphicsEffect(blur);
    // Only a picture behind the card: the pointer passes through it, so no click takes the focus there.
    m_preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_preview->setGeometry(rect());
    m_preview->lower();
    m_preview->show();
}

GuideFrame SetupGuideView::frame() const
{
    return GuideFrame::of(*m_model, { m_state.signedIn(), m_store.overview().has_value(), m_state.syncing(),
                                      m_state.lastSyncAt().has_value() });
}

void SetupGuideView::restartRefreshLoop()
{
    m_reload->stop();
    if (m_state.signedIn())
        reloadStore();
}

void SetupGuideView::reloadStore()
{
    if (!m_state.signedIn())
        return;
    QPointer<SetupGuideView> self(this);
    continueOn(m_store.loadApps(true), this, [self] {
        if (!self || !self->m_state.signedIn())
            return;
        self->render();
        self->m_reload->start(self->m_state.syncing() ? 20'000 : 120'000);
    });
}

void SetupGuideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

bool SetupGuideView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        placeChildren();
    return QWidget::eventFilter(watched, event);
}

void SetupGuideView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus placed while the guide was made does not survive its move into the setup window.
    const QWidget *focus = window()->focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus)))
        placeFocus(entryFocus());
}

bool SetupGuideView::event(QEvent *event)
{
    // Sent before the window gives the focus back to its focus widget: when that is gone or hidden the
    // window would take its first Tab stop, a rail item that the next Return would press, so the
    // step's own entry takes it first.
    if (event->type() == QEvent::WindowActivate) {
        const QWidget *focus = window()->focusWidget();
        if (!focus || focus == this || !isAncestorOf(focus) || !usableForFocus(focus))
            placeFocus(entryFocus());
    }
    return QWidget::event(event);
}

void SetupGuideView::focusAfterDialog(QWidget *opener, bool picked)
{
    render();
    const bool read = picked && !m_model->fileError();
    if (!read && opener && (opener == this || isAncestorOf(opener)) && usableForFocus(opener))
        placeFocus(opener);
    else
        placeFocus(stepPrimary());
}

void SetupGuideView::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A focused button (Back, a secondary of the step, a rail item) lets Return through to here;
        // it is the one the user means. A check box is not: Return there goes on, as in a dialog.
        auto *focused = qobject_cast<QAbstractButton *>(window()->focusWidget());
        if (focused && isAncestorOf(focused) && !focused->isCheckable() && focused->isVisible()) {
            if (focused->isEnabled())
                focused->click();
            return;
        }
        if (QAbstractButton *primary = stepPrimary()) {
            primary->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool SetupGuideView::focusNextPrevChild(bool next)
{
    return focusNextInside(this, next, m_preview) || QWidget::focusNextPrevChild(next);
}

QAbstractButton *SetupGuideView::stepPrimary() const
{
    if (frame().finished)
        return m_bannerOpen;
    if (usableForFocus(m_primary))
        return m_primary;
    if (m_body && usableForFocus(m_body->primaryButton()))
        return m_body->primaryButton();
    return nullptr;
}

QWidget *SetupGuideView::entryFocus() const
{
    if (!frame().finished && m_body && usableForFocus(m_body->firstField()))
        return m_body->firstField();
    return stepPrimary();
}

void SetupGuideView::placeFocus(QWidget *target)
{
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void SetupGuideView::render()
{
    const QPointer<QWidget> focusBefore = window()->focusWidget();
    const bool focusInside = !focusBefore || focusBefore == this || isAncestorOf(focusBefore);
    showStepBody();
    refreshFrame();
    orderTabs();
    const bool finished = frame().finished;
    const bool entered = m_shownStep != m_model->step() || m_shownFinished != finished;
    m_shownStep = m_model->step();
    m_shownFinished = finished;
    if (entered) {
        placeFocus(entryFocus());
    } else if (focusInside && (!focusBefore || focusBefore == this || !usableForFocus(focusBefore))) {
        // The focused button went (a sign-in started, a found file used) or the guide held the focus
        // while nothing could take it: the step's primary takes it, so Return keeps working.
        placeFocus(stepPrimary());
    }
}

void SetupGuideView::orderTabs()
{
    // The window's focus chain runs in the order widgets were made, and a step's body is made the
    // first time its step shows, after the footer; so the chain is put in the card's order from the
    // top: the step rail, the body's controls as the body orders them, then Back and the primary.
    QWidgetList stops;
    for (int raw = 0; raw < m_rail->count(); ++raw)
        stops << m_rail->itemAt(raw)->widget();
    if (m_body) {
        QWidget *const start = window();
        QWidget *widget = start;
        do {
            // A control inside another stop (an editor in a spin box) moves with it.
            const bool inStop = std::any_of(stops.cbegin(), stops.cend(), [widget](QWidget *stop) {
                return stop->isAncestorOf(widget);
            });
            if (m_body->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !inStop)
                stops << widget;
            widget = widget->nextInFocusChain();
        } while (widget && widget != start);
    }
    stops << m_back << m_primary;
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

void SetupGuideView::placeChildren()
{
    if (m_preview)
        m_preview->setGeometry(rect());
    m_dim->setGeometry(rect());
    // Wrapped texts make the card's height depend on its fixed width, so ask the layout for that.
    constexpr int cardWidth = 500;
    const int cardHeight = m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
    // The card is centred as a step comes in or the window changes size. Within a step it keeps its top
    // and grows or shrinks at the bottom, so a message that comes or goes moves nothing above it and a
    // click aimed at a field still lands on it; it only moves up when it would run past the bottom.
    const CardPlace place { m_model->step(), size() };
    if (!m_cardTop || m_cardPlace != place) {
        m_cardTop = std::max(0, (height() - cardHeight) / 2);
        m_cardPlace = place;
    }
    m_cardTop = std::max(0, std::min(*m_cardTop, height() - cardHeight));
    m_card->setGeometry(QRect(QPoint((width() - cardWidth) / 2, *m_cardTop), QSize(cardWidth, cardHeight)));
    const int bannerWidth = std::max(0, width() - 40);
    const int bannerHeight = m_banner->hasHeightForWidth() ? m_banner->heightForWidth(bannerWidth) : m_banner->sizeHint().height();
    m_banner->setGeometry(20, height() - 20 - bannerHeight, bannerWidth, bannerHeight);
}

void SetupGuideView::refreshFrame()
{
    const GuideFrame f = frame();
    showPreview(f.hasDashboard);
    static_cast<QGraphicsBlurEffect *>(m_preview->graphicsEffect())->setBlurRadius(f.previewBlur * 2);
    m_dim->setVisible(!f.finished);
    m_card->setVisible(!f.finished);
    m_banner->setVisible(f.finished);
    m_title->setText(f.headerTitle);
    m_subtitle->setText(f.headerSubtitle);
    for (int raw = 0; raw < f.rail.size(); ++raw) {
        const auto &item = f.rail[raw];
        auto *button = static_cast<StepRailItem *>(m_rail->itemAt(raw)->widget());
        button->setLook({ raw + 1, SetupModel::stepTitle(item.step), item.current, item.completed });
        button->setEnabled(item.enabled);
        button->setAccessibleName(item.accessibleName);
    }
    m_back->setVisible(f.showsBack);
    m_back->setEnabled(f.backEnabled);
    const auto summary = m_model->step() == Step::EnterIds ? m_model->idsErrorSummary() : std::nullopt;
    m_summary->setText(summary.value_or(QString()));
    m_summary->setVisible(summary.has_value());
    m_primary->setText(f.primaryTitle);
    m_primary->setVisible(!f.primaryTitle.isEmpty());
    m_primary->setEnabled(f.primaryEnabled);
    m_primary->updateGeometry();
    placeChildren();
}

void SetupGuideView::primaryClicked()
{
    switch (m_model->step()) {
    case Step::SignIn:
        if (m_state.signedIn())
            m_model->setStep(Step::CreateKey);
        break;
    case Step::CreateKey:
        m_model->setStep(Step::EnterIds);
        break;
    case Step::EnterIds:
        m_model->validateIds();
        render();
        break;
    case Step::ChooseFile:
        m_model->continueFromFile();
        break;
    case Step::Check:
        if (m_model->keyInPlace()) {
            if (m_actions.finish)
                m_actions.finish();
        } else {
            m_model->check();
        }
        break;
    }
}

void SetupGuideView::showStepBody()
{
    const int current = int(m_model->step());
    SetupStepBody *&body = m_bodies[std::size_t(current)];
    if (!body) {
        body = makeSetupStepBody(m_model->step(), SetupStepContext { m_state, m_signIn, *m_model, *m_picker, m_actions.openSettings },
                                 m_card);
        m_bodyHolder->addWidget(body);
    } else {
        body->follow();
    }
    if (m_body != body) {
        for (SetupStepBody *other : m_bodies) {
            if (other && other != body) {
                other->hide();
                other->setObjectName(QString());
            }
        }
        m_body = body;
        m_body->setObjectName(QStringLiteral("stepBody"));
    }
    // A widget shown in a shown card would only be shown on the next turn of the event loop, and until
    // then the layout leaves it out of the card's height.
    m_body->show();
}

} // namespace velmora
