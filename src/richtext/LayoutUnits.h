#pragma once

#include <QtGlobal>

class QPaintDevice;

// Documents are laid out on a paint device of 1440 dots per inch, so that one layout unit is
// one twip, a twentieth of a point. Qt reads lengths in text formats (margins, indents, borders,
// column widths, image sizes, tab stops) as pixels of the default screen resolution and scales
// them to the layout device; formatLength() turns twips into such pixels.
namespace LayoutUnits {

constexpr qreal DotsPerInch = 1440.0;

// The paint device every QTextDocument of the program is laid out on.
QPaintDevice *device();
// A length in twips as a text format wants it.
qreal formatLength(qreal twips);
// A block's left or right margin or first-line indent in twips as the block format wants it.
constexpr qreal indentLength(qreal twips)
{
    return twips;
}

} // namespace LayoutUnits
