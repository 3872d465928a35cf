#pragma once
// libwmf's device layer drawn with QPainter: libwmf plays the records and
// calls these for every shape, bitmap and text, in device coordinates; they
// paint onto a QImage.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <deque>
#include <unordered_set>

#include <libwmf/ipa.h>

namespace wmfdraw {

struct PainterDevice {
    // A placeable metafile shows each record's window on the whole picture,
    // as players map the window onto the header's box.
    bool placeable = false;
    // The part of device space the picture shows where no window is mapped.
    QRectF frame;
    QImage picture;
    QPainter painter;
    // The clip, in pixels of the picture; empty when none.
    QPainterPath clip;
    // Bitmaps read for the records. They stay here until the drawing ends, so
    // a record that still refers to a freed one finds an empty picture.
    std::deque<QImage> bitmaps;
    std::unordered_set<const QImage*> bitmapsRead;
};

// Fills libwmf's table of device callbacks and its font measure; passed as
// wmfAPI_Options::function. The caller sets API->device_data to its
// PainterDevice before playing.
void installPainterDevice(wmfAPI* api);

} // namespace wmfdraw
