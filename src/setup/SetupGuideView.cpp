#include "setup/SetupGuideView.h"
#include "platform/SystemInfo.h"
#include "store/FutureHelpers.h"

#include "app/AppState.h"
#include "design/Buttons.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "service/DeviceSignIn.h"
#include "setup/DialogKeyFilePicker.h"
#include "setup/GlancePreview.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/panes/PaneKit.h"
#include "store/MainStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

using Step = SetupModel::Step;

namespace {

// The guide's card: nearly opaque over the blurred preview, with a faint light edge.
constexpr DynamicColor kGuideCard = dynamicColor(0xFAFAFC, 0x282A46, 240.0 / 255);
constexpr DynamicColor kGuideCardEdge = fixedColor(0xFFFFFF).withAlpha(46.0 / 255);
constexpr DynamicColor kOnInk = fixedColor(0xFFFFFF);
// The soft tints behind step numbers and behind the sign-in code and a found key file.
constexpr double kSoftFill = 31.0 / 255;
constexpr double kFaintFill = 20.0 / 255;

QLabel *stepTitle(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent, false);
    QFont font = label->font();
    font.setPointSizeF(15);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel *secondaryText(const QString &text, QWidget *parent)
{
    auto *label = markdownLabel(text, parent);
    setWidgetColour(label, QPalette::WindowText, RDColor::secondary);
    return label;
}

// One numbered instruction: the number in a soft circle, the wrapping text beside it.
QWidget *numberedRow(int n, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *disc = new FilledBox(BrandColor::ube, kSoftFill, 10, QMargins(), row);
    disc->setFixedSize(20, 20);
    auto *number = new QLabel(QString::number(n), disc);
    number->setAlignment(Qt::AlignCenter);
    number->setFont(uiFont(11, QFont::Bold));
    setWidgetColour(number, QPalette::WindowText, BrandColor::ube);
    disc->contentLayout()->addWidget(number);
    line->addWidget(disc, 0, Qt::AlignTop);
    line->addWidget(markdownLabel(text, row), 1);
    return row;
}

QWidget *summaryRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *name = plainLabel(label, row, false);
    setWidgetColour(name, QPalette::WindowText, RDColor::secondary);
    line->addWidget(name);
    line->addStretch(1);
    auto *shown = plainLabel(value.isEmpty() ? QStringLiteral("Missing") : value, row, false);
    shown->setFont(QFont(QStringLiteral("monospace")));
    if (value.isEmpty())
        setWidgetColour(shown, QPalette::WindowText, BrandColor::red);
    line->addWidget(shown);
    return row;
}

} // namespace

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
    m_picker = picker;
    setWindowTitle(QStringLiteral("Set up Velmora"));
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
    auto *icon = new FilledBox(BrandColor::purple, 1.0, 10, QMargins(), m_card);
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
        auto *item = new QPushButton(m_card);
        item->setFlat(true);
        item->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
        item->setFont(uiFont(11));
        item->setObjectName(QStringLiteral("railStep%1").arg(raw));
        item->setMinimumHeight(48);
        connect(item, &QPushButton::clicked, this, [this, raw] { m_model->setStep(Step(raw)); });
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
        QStringLiteral("Velmora syncs once a day by itself. Open this window any time from the menu bar."), m_banner);
    setWidgetColour(bannerDetail, QPalette::WindowText, kOnInk, 190.0 / 255);
    bannerTexts->addWidget(allSet);
    bannerTexts->addWidget(bannerDetail);
    bannerRow->addLayout(bannerTexts, 1);
    auto *openButton = new PrimaryButton(QStringLiteral("Open Velmora"), m_banner);
    openButton->setObjectName(QStringLiteral("bannerOpen"));
    connect(openButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.finish)
            m_actions.finish();
    });
    bannerRow->addWidget(openButton);

    const auto queueRebuild = [this] { m_rebuild.request(); };
    for (auto signal : { &SetupModel::stepChanged, &SetupModel::privateKeyChanged, &SetupModel::fileErrorChanged,
                         &SetupModel::checkErrorChanged, &SetupModel::checkingChanged, &SetupModel::replacingChanged })
        connect(m_model, signal, this, queueRebuild);
    // The IDs step shows its messages in place; only the footer's summary follows them here.
    connect(m_model, &SetupModel::fieldErrorsChanged, this, &SetupGuideView::refreshFrame);
    for (auto signal : { &AppState::hasKeyChanged, &AppState::syncingChanged, &AppState::statusChanged,
                         &AppState::accessChanged, &AppState::emailChanged, &AppState::lastSyncAtChanged,
                         &AppState::alertChanged })
        connect(&m_state, signal, this, queueRebuild);
    connect(&m_store, &MainStore::overviewChanged, this, &SetupGuideView::refreshFrame);
    connect(&m_state, &AppState::signedInChanged, this, [this, queueRebuild] {
        if (m_state.signedIn() && m_model->step() == Step::SignIn)
            m_model->setStep(m_model->keyInPlace() ? Step::Check : Step::CreateKey);
        queueRebuild();
        restartRefreshLoop();
    });
    connect(&m_state, &AppState::syncingChanged, this, &SetupGuideView::restartRefreshLoop);
    if (m_signIn)
        connect(m_signIn, &DeviceSignIn::phaseChanged, this, queueRebuild);

    m_reload = new QTimer(this);
    m_reload->setSingleShot(true);
    connect(m_reload, &QTimer::timeout, this, &SetupGuideView::reloadStore);
    showPreview(false);
    restartRefreshLoop();
    rebuildBody();
    refreshFrame();
}

SetupGuideView::~SetupGuideView() = default;

void SetupGuideView::setOverviewPage(DashboardPreview::PageMaker makePage)
{
    m_makePage = std::move(makePage);
    if (m_previewIsDashboard) {
        m_previewIsDashboard = false;
        showPreview(true);
        refreshFrame();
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
        self->refreshFrame();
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

void SetupGuideView::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_card->isVisible() && m_primary->isVisibleTo(m_card) && m_primary->isEnabled()) {
            m_primary->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void SetupGuideView::placeChildren()
{
    if (m_preview)
        m_preview->setGeometry(rect());
    m_dim->setGeometry(rect());
    // Wrapped texts make the card's height depend on its fixed width, so ask the layout for that.
    constexpr int cardWidth = 500;
    const int cardHeight = m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
    const QSize cardSize(cardWidth, cardHeight);
    m_card->setGeometry(QRect(QPoint((width() - cardWidth) / 2, std::max(0, (height() - cardHeight) / 2)), cardSize));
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
        auto *button = static_cast<QPushButton *>(m_rail->itemAt(raw)->widget());
        const QString mark = item.completed ? QStringLiteral("✓") : QString::number(raw + 1);
        button->setText(mark + QStringLiteral("\n") + SetupModel::stepTitle(item.step));
        button->setEnabled(item.enabled);
        button->setAccessibleName(item.accessibleName);
        const DynamicColor circle = item.current ? BrandColor::purple : item.completed ? BrandColor::ube : RDColor::muted;
        setWidgetColour(button, QPalette::ButtonText, item.current ? RDColor::ink : circle);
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
        refreshFrame();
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

void SetupGuideView::rebuildBody()
{
    if (m_body) {
        m_bodyHolder->removeWidget(m_body);
        m_body->deleteLater();
    }
    switch (m_model->step()) {
    case Step::SignIn:
        m_body = signInBody();
        break;
    case Step::CreateKey:
        m_body = createKeyBody();
        break;
    case Step::EnterIds:
        m_body = enterIdsBody();
        break;
    case Step::ChooseFile:
        m_body = chooseFileBody();
        break;
    case Step::Check:
        m_body = checkBody();
        break;
    }
    m_body->setObjectName(QStringLiteral("stepBody"));
    m_bodyHolder->addWidget(m_body);
    // A widget added to a shown card would only be shown on the next turn of the event loop, and until
    // then the layout leaves it out of the card's height.
    m_body->show();
}

QWidget *SetupGuideView::signInBody()
{
    auto *body = new QWidget(m_card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(stepTitle(QStringLiteral("Sign in to Velmora"), body));
    column->addWidget(secondaryText(
        QStringLiteral("So this ") + machineNoun()
            + QStringLiteral(" knows which apps are yours. You approve it in your browser, so there's no password here."), body));
    if (m_state.signedIn()) {
        auto *done = plainLabel(QStringLiteral("✔ Signed in as ") + m_state.email().value_or(QStringLiteral("your account")), body);
        setWidgetColour(done, QPalette::WindowText, BrandColor::green);
        column->addWidget(done);
        return body;
    }
    const auto phase = m_signIn ? m_signIn->phase() : DeviceSignIn::Phase::idle();
    using Kind = DeviceSignIn::Phase::Kind;
    if (phase.kind == Kind::Requesting) {
        column->addWidget(progressRow(secondaryText(QStringLiteral("Getting a code…"), body), body));
    } else if (phase.kind == Kind::Waiting) {
        column->addWidget(secondaryText(QStringLiteral("Check that your browser shows this code, then approve it."), body));
        auto *code = plainLabel(phase.userCode, body, false);
        code->setObjectName(QStringLiteral("userCode"));
        code->setAlignment(Qt::AlignCenter);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        code->setFont(uiFont(30, QFont::DemiBold, 0.0, true));
        auto *codeBox = new FilledBox(BrandColor::purple, kFaintFill, 10, QMargins(6, 6, 6, 6), body);
        codeBox->contentLayout()->addWidget(code);
        column->addWidget(codeBox);
        auto *row = new QHBoxLayout;
        row->addWidget(progressRow(secondaryText(QStringLiteral("Waiting for you to approve it"), body), body), 1);
        auto *again = new QPushButton(QStringLiteral("Open browser again"), body);
        connect(again, &QPushButton::clicked, this, [this] {
            if (m_signIn)
                m_signIn->openLinkAgain();
        });
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), body);
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (m_signIn)
                m_signIn->cancel();
        });
        row->addWidget(again);
        row->addWidget(cancel);
        column->addLayout(row);
    } else {
        auto *note = new ErrorNote(body);
        if (phase.kind == Kind::Failed)
            note->setMessage(phase.message);
        column->addWidget(note);
        auto *start = new PrimaryButton(QStringLiteral("Sign in with your browser"), body);
        start->setObjectName(QStringLiteral("signInButton"));
        start->setEnabled(m_signIn != nullptr);
        connect(start, &QAbstractButton::clicked, this, [this] {
            if (!m_signIn)
                return;
            QPointer<AppState> state(&m_state);
            m_signIn->startSignIn(m_state.baseURL(), [state](const DeviceToken &token) {
                if (state)
                    state->saveSignIn(token);
            });
        });
        column->addWidget(start, 0, Qt::AlignLeft);
        column->addWidget(secondaryText(QStringLiteral("No account yet? You can make one in the browser, then come back."), body));
    }
    column->addWidget(new KeyringNote(m_state, body)); // the sign-in is saved to the keyring
    return body;
}

QWidget *SetupGuideView::createKeyBody()
{
    auto *body = new QWidget(m_card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(stepTitle(QStringLiteral("Make an App Store Connect API key"), body));
    column->addWidget(secondaryText(
        QStringLiteral("Velmora reads your reports with it. It stays in this computer's keyring and only ever goes to Apple."), body));
    const QStringList steps {
        QStringLiteral("In App Store Connect, open **Users and Access**, then **Integrations**, then **App Store Connect API**."),
        QStringLiteral("Under **Team Keys**, click **+**. Name it Velmora."),
        QStringLiteral("For **Access**, choose **Sales**. Add **Customer Support** too, for reviews from every country."),
        QStringLiteral("Click **Generate**, then **Download** in the key's row. Apple lets you download it only once, so keep the file."),
    };
    for (int i = 0; i < steps.size(); ++i)
        column->addWidget(numberedRow(i + 1, steps[i], body));
    column->addWidget(webLinkButton(QStringLiteral("Open App Store Connect ↗"), SetupModel::apiKeysPageURL(), body), 0, Qt::AlignLeft);
    column->addWidget(secondaryText(QStringLiteral("Already have a key with the Sales role and its file? You can use that one."), body));
    return body;
}

QWidget *SetupGuideView::enterIdsBody()
{
    auto *body = new QWidget(m_card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(stepTitle(QStringLiteral("Add the key's IDs"), body));
    QLineEdit *vendorField = nullptr;
    QPushButton *vendorLink = nullptr;
    // Each field shows its message in place of its help and link; typing clears it without rebuilding
    // the step, so the field keeps its focus.
    const auto field = [&](const QString &label, SetupModel::Field which, const QString &value,
                           void (SetupModel::*setter)(const QString &), const QString &help, const QString &linkText,
                           const QUrl &link) {
        column->addWidget(plainLabel(label, body, false));
        auto *edit = new QLineEdit(value, body);
        edit->setObjectName(label);
        edit->setAccessibleName(label);
        connect(edit, &QLineEdit::textEdited, m_model, [model = m_model, which, setter](const QString &text) {
            (model->*setter)(text);
            model->clearFieldError(which);
        });
        // A failed field is outlined in red around its own frame.
        auto *outline = new FilledBox(BrandColor::red, 0.0, 6, QMargins(2, 2, 2, 2), body);
        outline->contentLayout()->addWidget(edit);
        column->addWidget(outline);
        auto *error = new ErrorNote(body);
        column->addWidget(error);
        auto *helpText = secondaryText(help, body);
        column->addWidget(helpText);
        QPushButton *linkButtonWidget = nullptr;
        if (!linkText.isEmpty()) {
            linkButtonWidget = webLinkButton(linkText, link, body);
            column->addWidget(linkButtonWidget, 0, Qt::AlignLeft);
        }
        const auto show = [model = m_model, which, outline, error, helpText, linkButtonWidget] {
            const bool failed = model->fieldErrors().contains(which);
            error->setMessage(failed ? std::optional<QString>(model->fieldErrors().value(which)) : std::nullopt);
            helpText->setVisible(!failed);
            if (linkButtonWidget)
                linkButtonWidget->setVisible(!failed);
            outline->setOutline(BrandColor::red, failed ? 1.5 : 0.0);
        };
        show();
        connect(m_model, &SetupModel::fieldErrorsChanged, body, show);
        column->addSpacing(4);
        if (which == SetupModel::Field::VendorNumber) {
            vendorField = edit;
            vendorLink = linkButtonWidget;
        }
    };
    field(QStringLiteral("Issuer ID"), SetupModel::Field::IssuerId, m_model->issuerId(), &SetupModel::setIssuerId,
          QStringLiteral("On the same Integrations page, above the list of keys. Click Copy next to it."),
          QStringLiteral("Open Integrations"), SetupModel::apiKeysPageURL());
    field(QStringLiteral("Key ID"), SetupModel::Field::KeyId, m_model->keyId(), &SetupModel::setKeyId,
          QStringLiteral("In your key's row, under Key ID. You can leave it empty: it fills in from the .p8 file's name."), QString(),
          QUrl());
    field(QStringLiteral("Vendor number"), SetupModel::Field::VendorNumber, m_model->vendorNumber(), &SetupModel::setVendorNumber,
          QStringLiteral("In Payments and Financial Reports, the number at the top left under your name. Downloads and money need it."),
          QStringLiteral("Open Payments and Financial Reports"), SetupModel::paymentsPageURL());
    // A check box does not wrap its text: the line break keeps it inside the card.
    auto *skip = new QCheckBox(
        QStringLiteral("I can't open Payments and Financial Reports.\nSkip it for now (no downloads or money until it's added)."), body);
    skip->setObjectName(QStringLiteral("skipVendor"));
    skip->setChecked(m_model->skipVendor());
    const auto applySkip = [vendorField, vendorLink](bool skipped) {
        vendorField->setEnabled(!skipped);
        if (vendorLink)
            vendorLink->setEnabled(!skipped);
    };
    applySkip(m_model->skipVendor());
    connect(skip, &QCheckBox::toggled, this, [this, applySkip](bool checked) {
        m_model->setSkipVendor(checked);
        m_model->clearFieldError(SetupModel::Field::VendorNumber);
        applySkip(checked);
    });
    column->addWidget(skip);
    return body;
}

QWidget *SetupGuideView::chooseFileBody()
{
    auto *body = new QWidget(m_card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(stepTitle(QStringLiteral("Choose the key file"), body));
    column->addWidget(secondaryText(
        QStringLiteral("The file is called AuthKey_ and the key ID, ending in .p8. It's usually in Downloads."), body));
    if (m_model->fileName() && !m_model->fileError()) {
        auto *chosen = plainLabel(QStringLiteral("✔ ") + *m_model->fileName(), body, false);
        chosen->setObjectName(QStringLiteral("chosenFile"));
        chosen->setFont(uiFont(13, QFont::Medium));
        setWidgetColour(chosen, QPalette::WindowText, BrandColor::green);
        column->addWidget(chosen);
    }
    if (!m_model->fileName()) {
        const QStringList found = m_model->foundKeyFiles();
        if (!found.isEmpty()) {
            auto *row = new FilledBox(BrandColor::purple, kFaintFill, 10, QMargins(10, 10, 10, 10), body);
            auto *line = new QHBoxLayout;
            row->contentLayout()->addLayout(line);
            // The file name comes from the disk: escaped, so only our own markup is markup.
            auto *foundName = new QLabel(QStringLiteral("Found <b>") + QFileInfo(found.first()).fileName().toHtmlEscaped()
                                             + QStringLiteral("</b> in ~/.appstoreconnect/private_keys"),
                                         row);
            foundName->setObjectName(QStringLiteral("foundFile"));
            foundName->setTextFormat(Qt::RichText);
            foundName->setWordWrap(true);
            line->addWidget(foundName, 1);
            auto *use = new QPushButton(QStringLiteral("Use it"), row);
            use->setObjectName(QStringLiteral("useFound"));
            const QString path = found.first();
            connect(use, &QPushButton::clicked, this, [this, path] { m_model->loadKeyFile(path); });
            line->addWidget(use);
            column->addWidget(row);
        }
    }
    auto *choose = new QPushButton(m_model->fileName() ? QStringLiteral("Choose a different file…") : QStringLiteral("Choose the .p8 file…"),
                                   body);
    choose->setObjectName(QStringLiteral("chooseFile"));
    connect(choose, &QPushButton::clicked, this, [this] { m_model->chooseKeyFile(*m_picker); });
    column->addWidget(choose, 0, Qt::AlignLeft);
    auto *error = new ErrorNote(body);
    error->setMessage(m_model->fileError());
    column->addWidget(error);
    column->addSpacing(4);
    auto *cant = plainLabel(QStringLiteral("Can't find it?"), body, false);
    cant->setFont(uiFont(13, QFont::DemiBold));
    column->addWidget(cant);
    column->addWidget(secondaryText(
        QStringLiteral("In the file window, press **Ctrl+H** to show hidden folders, or type **~/.appstoreconnect/private_keys**. "
                       "That hidden folder is where Apple's tools keep keys. Or try **~/Downloads**."),
        body));
    column->addWidget(secondaryText(
        QStringLiteral("Lost the file? Apple won't let you download it again: make a new key and revoke the old one."), body));
    return body;
}

QWidget *SetupGuideView::checkBody()
{
    auto *body = new QWidget(m_card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_model->keyInPlace()) {
        column->addWidget(stepTitle(m_state.syncing() ? QStringLiteral("Bringing in your numbers") : QStringLiteral("You're connected"),
                                    body));
        column->addWidget(new ChecklistView(m_state, body));
        column->addWidget(new KeyringNote(m_state, body)); // the first sync reads the key from it
        if (m_state.access() && m_state.access()->analytics == AnalyticsAccess::NeedsAdmin) {
            auto *row = new QHBoxLayout;
            row->addWidget(secondaryText(QStringLiteral("Analytics needs an Admin key once. You can do it later in Settings."), body), 1);
            auto *open = new QPushButton(QStringLiteral("Open Settings"), body);
            connect(open, &QPushButton::clicked, this, [this] {
                if (m_actions.openSettings)
                    m_actions.openSettings();
            });
            row->addWidget(open);
            column->addLayout(row);
        }
        if (m_state.syncing()) {
            column->addWidget(progressRow(plainLabel(m_state.status().value_or(QStringLiteral("Syncing")), body), body));
            column->addWidget(secondaryText(
                QStringLiteral("It can take a while. You can close this window: it keeps going from the tray icon."), body));
        } else if (const std::optional<StatusAlert> alert = m_state.alert(); alert && alert->kind == StatusAlert::Kind::Message) {
            // A first sync that failed says why here, not only in the tray.
            auto *error = new ErrorNote(body);
            error->setObjectName(QStringLiteral("syncAlert"));
            error->setMessage(alert->message);
            column->addWidget(error);
        }
        return body;
    }
    column->addWidget(stepTitle(QStringLiteral("Check it with Apple"), body));
    column->addWidget(secondaryText(
        QStringLiteral("Velmora asks Apple what this key can read, saves it in your keyring, then starts the first sync."), body));
    column->addWidget(summaryRow(QStringLiteral("Issuer ID"), m_model->issuerId(), body));
    column->addWidget(summaryRow(QStringLiteral("Key ID"), m_model->keyId().toUpper(), body));
    column->addWidget(summaryRow(QStringLiteral("Vendor number"),
                                 m_model->skipVendor() ? QStringLiteral("Skipped") : m_model->vendorNumber(), body));
    column->addWidget(summaryRow(QStringLiteral("Key file"), m_model->fileName().value_or(QString()), body));
    if (m_model->checking())
        column->addWidget(progressRow(secondaryText(QStringLiteral("Asking Apple about this key…"), body), body));
    column->addWidget(new KeyringNote(m_state, body)); // the key is saved to the keyring
    if (m_model->checkError()) {
        auto *error = new ErrorNote(body);
        error->setObjectName(QStringLiteral("checkError"));
        error->setMessage(m_model->checkError());
        column->addWidget(error);
        auto *row = new QHBoxLayout;
        auto *ids = new QPushButton(QStringLiteral("Change the IDs"), body);
        connect(ids, &QPushButton::clicked, this, [this] { m_model->setStep(Step::EnterIds); });
        auto *file = new QPushButton(QStringLiteral("Choose another file"), body);
        connect(file, &QPushButton::clicked, this, [this] { m_model->setStep(Step::ChooseFile); });
        row->addWidget(ids);
        row->addWidget(file);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addWidget(secondaryText(
        QStringLiteral("Your key stays in this computer's keyring and is only ever sent to Apple. Velmora never sees it."), body));
    return body;
}

} // namespace velmora
