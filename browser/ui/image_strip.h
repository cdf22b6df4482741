// The image strip shared by the tree and the list (13 pictures of 16 x 16, drawn as SVG so
// they stay sharp on high-density screens).
//
// An index outside the strip (13, the "no mark" image of index and constraint columns) gives
// a null icon, so such a row shows no picture.
#pragma once

#include <QIcon>

namespace browser {

const QIcon& stripIcon(int index);

}  // namespace browser
