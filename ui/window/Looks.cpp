// How each control looks: the faces, alignments and images of the control table's rows.
#include "Looks.h"

#include <array>

namespace strawlot::ui {

namespace {

std::array<Look, controlKinds> build()
{
    using C = Control;
    const auto centre = Qt::AlignHCenter;
    std::array<Look, controlKinds> looks{};
    const auto set = [&looks](Control c, Look look) { looks[static_cast<size_t>(c)] = std::move(look); };
    // The score panel's labels and every label not named below are in the small face, left-aligned.
    for (const ControlRow &row : controlTable())
        if (row.kind == Kind::Label)
            set(row.id, {Face::Small});
    set(C::Lblstrawlot, {Face::Title});
    for (Control c : {C::Lblohje, C::Lblbonus1, C::Lblbonus2, C::Lblleft, C::Lbllong, C::Lblplus, C::Cmdfinal})
        set(c, {Face::Small, centre});
    for (Control c : {C::Lbltotal, C::Lbltb, C::Lblchance})
        set(c, {Face::Default});
    for (Control c : {C::Lblquellum, C::Lblwritten})
        set(c, {Face::Credits, centre});
    set(C::Cmdjatko, {Face::Default, centre});
    set(C::Pictitle1, {Face::Default, {}, QStringLiteral(":/images/title1.png")});
    set(C::Pictitle2, {Face::Default, {}, QStringLiteral(":/images/title2.png")});
    set(C::Pictitle3, {Face::Default, {}, QStringLiteral(":/images/title3.png")});
    set(C::Picviiva, {Face::Default, {}, QStringLiteral(":/images/viiva.png")});
    return looks;
}

const std::array<Look, controlKinds> &looks()
{
    static const std::array<Look, controlKinds> table = build();
    return table;
}

} // namespace

const Look &lookOf(Control c) { return looks()[static_cast<size_t>(c)]; }

QStringList pictureFiles()
{
    QStringList files;
    for (const ControlRow &row : controlTable())
        if (!lookOf(row.id).image.isEmpty())
            files.append(lookOf(row.id).image);
    return files;
}

} // namespace strawlot::ui
