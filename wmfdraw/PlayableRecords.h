#pragma once
// A metafile's records rewritten before libwmf plays them, where libwmf's
// player would play them otherwise than Windows and the programs that draw
// metafiles do.

#include <QByteArray>

namespace wmfdraw {

// The metafile with its records rewritten:
// - a placeable metafile starts in the window its header names, so records
//   that set another window have it mapped onto the header's box;
// - a plain metafile that sets a window but no viewport is given a viewport
//   of the window's size, so it keeps the window's shape;
// - an object deleted while a drawing state still selects it lives on until
//   no state selects it, in a table slot of its own: libwmf keeps pointers to
//   table slots, and a slot reused for another kind of object was read as
//   that kind;
// - RestoreDC restores the state it names (libwmf restores the last one);
// - SelectClipRegion of no region removes the clip; of a region, clips to
//   the region's bounds;
// - the source row of a bitmap blit is counted from the bottom, as libwmf
//   counts it for every bitmap record.
// Bytes that do not read as records are passed on as they are.
QByteArray playableRecords(const QByteArray& file);

} // namespace wmfdraw
