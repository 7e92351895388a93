/*
 * Builds the body widget for each step of the guide. The make-a-key step is written out here as
 * fixed instructions, while the other steps come from their own classes and receive the shared
 * context. A caller asks makeSetupStepBody for a step and gets a new widget under the parent it
 * passed.
 */
#include "setup/SetupSteps.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "setup/CheckStep.h"
#include "setup/ChooseFileStep.h"
#include "setup/EnterIdsStep.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupStepParts.h"
#include "setup/SignInStep.h"
#include "setup/panes/PaneKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

using Step = SetupModel::Step;

namespace {

// The soft tint behind step numbers.
constexpr double kSoftFill = 31.0 / 255;

// One numbered instruction: the number in a soft circle, the wrapping text beside it.
QWidget *numberedRow(int n, const QString &text, QWidget *parent)
{
    // The row belongs to the given parent, and the disc and text belong to the row, so deleting
    // the parent frees them all.
    auto *row = new QWidget(parent);
    QHBoxLayout *line = bareRow(row, 10);
    auto *disc = new FilledBox(BrandColor::ube, kSoftFill, 10, QMargins(), row);
    disc->setFixedSize(20, 20);
    auto *number = new QLabel(QString::number(n), disc);
    number->setAlignment(Qt::AlignCenter);
    number->setFont(uiFont(11, QFont::Bold));
    setWidgetColour(number, QPalette::WindowText, BrandColor::ube);
    disc->contentLayout()->addWidget(number);
    // Top alignment keeps the number beside the first line when the text wraps; the stretch of 1
    // below gives the text the remaining width.
    line->addWidget(disc, 0, Qt::AlignTop);
    line->addWidget(markdownLabel(text, row), 1);
    return row;
}

// The make-a-key step: instructions only, the same whatever the state.
class CreateKeyStep final : public SetupStepBody
{
public:
    // Everything is built once here and needs no context, because nothing in this step depends on
    // the model. That is also why follow() is empty.
    explicit CreateKeyStep(QWidget *parent)
        : SetupStepBody(parent)
    {
        QVBoxLayout *column = bareColumn(this, 10);
        column->addWidget(stepTitle(QStringLiteral("Make an App Store Connect API key"), this));
        column->addWidget(secondaryText(
            QStringLiteral("Velmora reads your reports with it. It stays in this computer's keyring and only ever goes to Apple."), this));
        const QStringList steps {
            QStringLiteral("In App Store Connect, open **Users and Access**, then **Integrations**, then **App Store Connect API**."),
            QStringLiteral("Under **Team Keys**, click **+**. Name it Velmora."),
            QStringLiteral("For **Access**, choose **Sales**. Add **Customer Support** too, for reviews from every country."),
            QStringLiteral("Click **Generate**, then **Download** in the key's row. Apple lets you download it only once, so keep the file."),
        };
        // The numbers come from the position in the list, so instructions can be added or
        // reordered without renumbering.
        for (int i = 0; i < steps.size(); ++i)
            column->addWidget(numberedRow(i + 1, steps[i], this));
        // Left alignment keeps the button at its own width instead of stretching it across the
        // column.
        column->addWidget(webLinkButton(QStringLiteral("Open App Store Connect ↗"), SetupModel::apiKeysPageURL(), this), 0, Qt::AlignLeft);
        column->addWidget(secondaryText(QStringLiteral("Already have a key with the Sales role and its file? You can use that one."), this));
    }

    void follow() override { }
};

} // namespace

SetupStepBody *makeSetupStepBody(Step step, const SetupStepContext &context, QWidget *parent)
{
    switch (step) {
    case Step::SignIn:
        return new SignInStep(context, parent);
    case Step::CreateKey:
        return new CreateKeyStep(parent);
    case Step::EnterIds:
        return new EnterIdsStep(context, parent);
    case Step::ChooseFile:
        return new ChooseFileStep(context, parent);
    case Step::Check:
        return new CheckStep(context, parent);
    }
    // Reached only for a value outside the enum; the caller then still gets a usable body instead
    // of null.
    return new CreateKeyStep(parent);
}

} // namespace velmora
