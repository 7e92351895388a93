/*
 * Wraps a base style and passes it options whose palette is a kept copy equal to the original,
 * because equal palettes built separately have different cacheKey() values while copies of one
 * share theirs. The two draw methods pick out the elements concerned, drawShared() copies the
 * option once its exact type is confirmed, and shared() finds or adds the palette in m_kept, which
 * is ordered from least to most recently used. Everything else is drawn with the option untouched.
 */
#include "design/PaletteSharingStyle.h"

#include "design/CacheBudgets.h"

#include <QApplication>
#include <QHashFunctions>
#include <QStyleOption>

namespace velmora {

namespace {

// Cheap to compare before the palettes themselves: every brush's colour and style in every group.
size_t digest(const QPalette &palette)
{
    // Equal palettes give equal digests, but not the reverse: gradients and textures are left out,
    // so a match still needs the full comparison.
    size_t seed = 0;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            seed = qHashMulti(seed, brush.color().rgba(), int(brush.style()));
        }
    }
    return seed;
}

// Draws with a copy of `option`, of its own type, whose palette is the shared one; false (and nothing
// drawn) when `option` is not exactly an `Option`, whose copy would lose what the base style reads.
template<class Option, class Draw>
bool drawShared(const PaletteSharingStyle &style, const QStyleOption *option, const Draw &draw)
{
    if (option->type != Option::Type || option->version != Option::Version)
        return false;
    Option copy(*static_cast<const Option *>(option));
    copy.palette = style.shared(option->palette);
    draw(&copy);
    return true;
}

bool cachesFrame(QStyle::PrimitiveElement element)
{
    switch (element) {
    case QStyle::PE_PanelButtonCommand: // tool buttons' panels come here too
    case QStyle::PE_IndicatorArrowUp:
    case QStyle::PE_IndicatorArrowDown:
    case QStyle::PE_IndicatorArrowLeft:
    case QStyle::PE_IndicatorArrowRight:
        return true;
    default:
        return false;
    }
}

} // namespace

PaletteSharingStyle::PaletteSharingStyle(const QString &key)
    : QProxyStyle(key)
{
}

void PaletteSharingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    if (option && cachesFrame(element)) {
        // The qualified call goes straight to the base class; an unqualified one would enter this
        // override again.
        const auto draw = [&](const QStyleOption *shared) { QProxyStyle::drawPrimitive(element, shared, painter, widget); };
        // Each attempt tests for its own option type, so at most one of them draws.
        if (drawShared<QStyleOption>(*this, option, draw) || drawShared<QStyleOptionButton>(*this, option, draw)
            || drawShared<QStyleOptionToolButton>(*this, option, draw))
            return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PaletteSharingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    if (option) {
        const auto draw = [&](const QStyleOption *shared) {
            // The cast holds because the option types tried below all derive from
            // QStyleOptionComplex.
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex *>(shared), painter, widget);
        };
        const bool drawn = (control == CC_ComboBox && drawShared<QStyleOptionComboBox>(*this, option, draw))
            || (control == CC_SpinBox && drawShared<QStyleOptionSpinBox>(*this, option, draw))
            || (control == CC_Slider && drawShared<QStyleOptionSlider>(*this, option, draw));
        if (drawn)
            return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QPalette PaletteSharingStyle::shared(const QPalette &palette) const
{
    const size_t key = digest(palette);
    qsizetype found = -1;
    // Searches from the most recently used end.
    for (qsizetype i = m_kept.size() - 1; i >= 0 && found < 0; --i) {
        if (m_kept.at(i).digest == key && m_kept.at(i).palette == palette)
            found = i;
    }
    if (found < 0) {
        // The front entry is the one unused for longest. Both branches leave the wanted palette
        // last, which the constLast() below relies on.
        if (m_kept.size() == cacheBudget::kSharedPalettes)
            m_kept.removeFirst();
        m_kept.append(Kept{key, palette});
    } else if (found != m_kept.size() - 1) {
        m_kept.move(found, m_kept.size() - 1);
    }
    QPalette result = m_kept.constLast().palette;
    // Palettes compare equal whatever their current group, so the kept one may carry another.
    // Setting it does not detach the copy, which keeps the shared cacheKey().
    result.setCurrentColorGroup(palette.currentColorGroup());
    return result;
}

void installPaletteSharingStyle()
{
    // The base is named, not passed as a pointer, since setStyle() may delete the old style. The
    // cast prevents wrapping twice.
    if (!qobject_cast<PaletteSharingStyle *>(QApplication::style()))
        QApplication::setStyle(new PaletteSharingStyle(QApplication::style()->name()));
}

} // namespace velmora
