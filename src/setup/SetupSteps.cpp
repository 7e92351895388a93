#include "setup/SetupSteps.h"

#include "app/AppState.h"
#include "design/Buttons.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "platform/SystemInfo.h"
#include "service/DeviceSignIn.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/SetupModel.h"
#include "setup/panes/PaneKit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

using Step = SetupModel::Step;

namespace {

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

QWidget *signInStep(const SetupStepContext &context, QWidget *parent)
{
    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(stepTitle(QStringLiteral("Sign in to Velmora"), body));
    column->addWidget(secondaryText(
        QStringLiteral("So this ") + machineNoun()
            + QStringLiteral(" knows which apps are yours. You approve it in your browser, so there's no password here."), body));
    if (context.state.signedIn()) {
        auto *done = plainLabel(QStringLiteral("✔ Signed in as ") + context.state.email().value_or(QStringLiteral("your account")), body);
        setWidgetColour(done, QPalette::WindowText, BrandColor::green);
        column->addWidget(done);
        return body;
    }
    const auto phase = context.signIn ? context.signIn->phase() : DeviceSignIn::Phase::idle();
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
        QObject::connect(again, &QPushButton::clicked, body, [signIn = context.signIn] {
            if (signIn)
                signIn->openLinkAgain();
        });
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), body);
        QObject::connect(cancel, &QPushButton::clicked, body, [signIn = context.signIn] {
            if (signIn)
                signIn->cancel();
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
        start->setEnabled(context.signIn != nullptr);
        QObject::connect(start, &QAbstractButton::clicked, body, [signIn = context.signIn, appState = &context.state] {
            if (!signIn)
                return;
            QPointer<AppState> state(appState);
            signIn->startSignIn(appState->baseURL(), [state](const DeviceToken &token) {
                if (state)
                    state->saveSignIn(token);
            });
        });
        column->addWidget(start, 0, Qt::AlignLeft);
        column->addWidget(secondaryText(QStringLiteral("No account yet? You can make one in the browser, then come back."), body));
    }
    column->addWidget(new KeyringNote(context.state, body)); // the sign-in is saved to the keyring
    return body;
}

QWidget *createKeyStep(QWidget *parent)
{
    auto *body = new QWidget(parent);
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

QWidget *enterIdsStep(const SetupStepContext &context, QWidget *parent)
{
    SetupModel *model = &context.model;
    auto *body = new QWidget(parent);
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
        QObject::connect(edit, &QLineEdit::textEdited, model, [model, which, setter](const QString &text) {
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
        const auto show = [model, which, outline, error, helpText, linkButtonWidget] {
            const bool failed = model->fieldErrors().contains(which);
            error->setMessage(failed ? std::optional<QString>(model->fieldErrors().value(which)) : std::nullopt);
            helpText->setVisible(!failed);
            if (linkButtonWidget)
                linkButtonWidget->setVisible(!failed);
            outline->setOutline(BrandColor::red, failed ? 1.5 : 0.0);
        };
        show();
        QObject::connect(model, &SetupModel::fieldErrorsChanged, body, show);
        column->addSpacing(4);
        if (which == SetupModel::Field::VendorNumber) {
            vendorField = edit;
            vendorLink = linkButtonWidget;
        }
    };
    field(QStringLiteral("Issuer ID"), SetupModel::Field::IssuerId, model->issuerId(), &SetupModel::setIssuerId,
          QStringLiteral("On the same Integrations page, above the list of keys. Click Copy next to it."),
          QStringLiteral("Open Integrations"), SetupModel::apiKeysPageURL());
    field(QStringLiteral("Key ID"), SetupModel::Field::KeyId, model->keyId(), &SetupModel::setKeyId,
          QStringLiteral("In your key's row, under Key ID. You can leave it empty: it fills in from the .p8 file's name."), QString(),
          QUrl());
    field(QStringLiteral("Vendor number"), SetupModel::Field::VendorNumber, model->vendorNumber(), &SetupModel::setVendorNumber,
          QStringLiteral("In Payments and Financial Reports, the number at the top left under your name. Downloads and money need it."),
          QStringLiteral("Open Payments and Financial Reports"), SetupModel::paymentsPageURL());
    // A check box does not wrap its text: the line break keeps it inside the card.
    auto *skip = new QCheckBox(
        QStringLiteral("I can't open Payments and Financial Reports.\nSkip it for now (no downloads or money until it's added)."), body);
    skip->setObjectName(QStringLiteral("skipVendor"));
    skip->setChecked(model->skipVendor());
    const auto applySkip = [vendorField, vendorLink](bool skipped) {
        vendorField->setEnabled(!skipped);
        if (vendorLink)
            vendorLink->setEnabled(!skipped);
    };
    applySkip(model->skipVendor());
    QObject::connect(skip, &QCheckBox::toggled, body, [model, applySkip](bool checked) {
        model->setSkipVendor(checked);
        model->clearFieldError(SetupModel::Field::VendorNumber);
        applySkip(checked);
    });
    column->addWidget(skip);
    return body;
}

QWidget *chooseFileStep(const SetupStepContext &context, QWidget *parent)
{
    SetupModel *model = &context.model;
    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(stepTitle(QStringLiteral("Choose the key file"), body));
    column->addWidget(secondaryText(
        QStringLiteral("The file is called AuthKey_ and the key ID, ending in .p8. It's usually in Downloads."), body));
    if (model->fileName() && !model->fileError()) {
        auto *chosen = plainLabel(QStringLiteral("✔ ") + *model->fileName(), body, false);
        chosen->setObjectName(QStringLiteral("chosenFile"));
        chosen->setFont(uiFont(13, QFont::Medium));
        setWidgetColour(chosen, QPalette::WindowText, BrandColor::green);
        column->addWidget(chosen);
    }
    if (!model->fileName()) {
        const QStringList found = model->foundKeyFiles();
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
            QObject::connect(use, &QPushButton::clicked, body, [model, path] { model->loadKeyFile(path); });
            line->addWidget(use);
            column->addWidget(row);
        }
    }
    auto *choose = new QPushButton(model->fileName() ? QStringLiteral("Choose a different file…") : QStringLiteral("Choose the .p8 file…"),
                                   body);
    choose->setObjectName(QStringLiteral("chooseFile"));
    QObject::connect(choose, &QPushButton::clicked, body, [model, picker = &context.picker] { model->chooseKeyFile(*picker); });
    column->addWidget(choose, 0, Qt::AlignLeft);
    auto *error = new ErrorNote(body);
    error->setMessage(model->fileError());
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

QWidget *checkStep(const SetupStepContext &context, QWidget *parent)
{
    SetupModel *model = &context.model;
    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (model->keyInPlace()) {
        column->addWidget(stepTitle(context.state.syncing() ? QStringLiteral("Bringing in your numbers") : QStringLiteral("You're connected"),
                                    body));
        column->addWidget(new ChecklistView(context.state, body));
        column->addWidget(new KeyringNote(context.state, body)); // the first sync reads the key from it
        if (context.state.access() && context.state.access()->analytics == AnalyticsAccess::NeedsAdmin) {
            auto *row = new QHBoxLayout;
            row->addWidget(secondaryText(QStringLiteral("Analytics needs an Admin key once. You can do it later in Settings."), body), 1);
            auto *open = new QPushButton(QStringLiteral("Open Settings"), body);
            QObject::connect(open, &QPushButton::clicked, body, [openSettings = context.openSettings] {
                if (openSettings)
                    openSettings();
            });
            row->addWidget(open);
            column->addLayout(row);
        }
        if (context.state.syncing()) {
            column->addWidget(progressRow(plainLabel(context.state.status().value_or(QStringLiteral("Syncing")), body), body));
            column->addWidget(secondaryText(
                QStringLiteral("It can take a while. You can close this window: it keeps going from the tray icon."), body));
        } else if (const std::optional<StatusAlert> alert = context.state.alert(); alert && alert->kind == StatusAlert::Kind::Message) {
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
    column->addWidget(summaryRow(QStringLiteral("Issuer ID"), model->issuerId(), body));
    column->addWidget(summaryRow(QStringLiteral("Key ID"), model->keyId().toUpper(), body));
    column->addWidget(summaryRow(QStringLiteral("Vendor number"),
                                 model->skipVendor() ? QStringLiteral("Skipped") : model->vendorNumber(), body));
    column->addWidget(summaryRow(QStringLiteral("Key file"), model->fileName().value_or(QString()), body));
    if (model->checking())
        column->addWidget(progressRow(secondaryText(QStringLiteral("Asking Apple about this key…"), body), body));
    column->addWidget(new KeyringNote(context.state, body)); // the key is saved to the keyring
    if (model->checkError()) {
        auto *error = new ErrorNote(body);
        error->setObjectName(QStringLiteral("checkError"));
        error->setMessage(model->checkError());
        column->addWidget(error);
        auto *row = new QHBoxLayout;
        auto *ids = new QPushButton(QStringLiteral("Change the IDs"), body);
        QObject::connect(ids, &QPushButton::clicked, body, [model] { model->setStep(Step::EnterIds); });
        auto *file = new QPushButton(QStringLiteral("Choose another file"), body);
        QObject::connect(file, &QPushButton::clicked, body, [model] { model->setStep(Step::ChooseFile); });
        row->addWidget(ids);
        row->addWidget(file);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addWidget(secondaryText(
        QStringLiteral("Your key stays in this computer's keyring and is only ever sent to Apple. Velmora never sees it."), body));
    return body;
}

} // namespace

QWidget *makeSetupStepBody(const SetupStepContext &context, QWidget *parent)
{
    switch (context.model.step()) {
    case Step::SignIn:
        return signInStep(context, parent);
    case Step::CreateKey:
        return createKeyStep(parent);
    case Step::EnterIds:
        return enterIdsStep(context, parent);
    case Step::ChooseFile:
        return chooseFileStep(context, parent);
    case Step::Check:
        return checkStep(context, parent);
    }
    return new QWidget(parent);
}

} // namespace velmora
