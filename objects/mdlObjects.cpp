/*
 * Keeps the table of placed-object slots and loads bitmap pictures into it. ObjectTable holds an
 * optional picture for each slot 6..32 beside an array of records, and a slot counts as used only
 * when its picture is set, so exists, freeSlot, usedSlots and count all read the pictures alone.
 * loadObject picks the lowest free slot, reads and checks the picture, fills that slot's record,
 * and stores the picture last, so every refusal leaves the table as it was. loadObjectMaker runs
 * it against the shared PlacedObjects table, with the current terrain's Size as the limit.
 */
#include "objects/mdlObjects.h"

#include "runtime/Numbers.h"
#include "runtime/Ui.h"
#include "terrain/TerrainGlobals.h"
#include "terrain/TerrainPicture.h"

#include <algorithm>

QString ObjectDirectory;

namespace mdlObjects {

namespace {
bool isObjectSlot(int slot) { return slot >= FirstObjectSlot && slot <= LastObjectSlot; }

const QString kLoadTitle = QStringLiteral("Load Object");
} // namespace

// --- the slot table -------------------------------------------------------------

bool ObjectTable::exists(int slot) const
{
    // A slot outside 6..32 reports false instead of indexing the 33-entry picture array.
    return isObjectSlot(slot) && m_pictures[size_t(slot)].has_value();
}

// Precondition: exists(slot); at and value throw on a slot that is out of range or empty.
QImage& ObjectTable::picture(int slot) { return m_pictures.at(size_t(slot)).value(); }
const QImage& ObjectTable::picture(int slot) const { return m_pictures.at(size_t(slot)).value(); }

std::optional<int> ObjectTable::freeSlot() const
{
    // Scans upward, so the lowest free slot wins; nothing once all 27 are taken.
    for (int i = FirstObjectSlot; i <= LastObjectSlot; ++i)
        if (!exists(i)) return i;
    return std::nullopt;
}

void ObjectTable::take(int slot, QImage picture)
{
    if (isObjectSlot(slot)) m_pictures[size_t(slot)] = std::move(picture);
}

void ObjectTable::release(int slot)
{
    if (isObjectSlot(slot)) m_pictures[size_t(slot)].reset();
}

void ObjectTable::releaseAll()
{
    for (auto& p : m_pictures) p.reset();
}

std::vector<int> ObjectTable::usedSlots() const
{
    std::vector<int> used;
    for (int i = FirstObjectSlot; i <= LastObjectSlot; ++i)
        if (exists(i)) used.push_back(i);
    return used;
}

int ObjectTable::count() const { return int(usedSlots().size()); }

ObjectTable& PlacedObjects()
{
    // Function-local static: built on the first call and shared by every caller afterwards.
    static ObjectTable table;
    return table;
}

// --- the loader -----------------------------------------------------------------

double objectHeightScale(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    int64_t brightest = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int64_t c = qRed(p) + 256 * int64_t(qGreen(p)) + 65536 * int64_t(qBlue(p));
            brightest = std::max(brightest, c);
        }
    }
    // White gives 255 + 65280 + 16711680 = 16777215, so H1 is about 65536; grey 128,128,128 gives
    // 8421504, so H1 is 32896.5.
    return double(brightest) / 256.0;
}

bool fitsTerrain(double side, int maxSide)
{
    // Without a current terrain maxSide is 0, so every readable picture is refused here.
    if (side <= maxSide) return true;
    rt::MsgBox(QStringLiteral("Object too large!"), rt::vbCritical, kLoadTitle);
    return false;
}

std::optional<int> loadObject(ObjectTable& table, const QString& bitmapPath, int maxSide, const QString& fileName)
{
    // A free slot (slots 6..32).
    const std::optional<int> slot = table.freeSlot();
    if (!slot) {
        rt::MsgBox(QStringLiteral("to many objects"), rt::vbOKOnly, kLoadTitle);
        return std::nullopt;
    }
    // The picture; one that cannot be read places nothing.
    QString error;
    QImage pic = LoadPicture(bitmapPath, &error);
    if (pic.isNull()) {
        rt::MsgBox(QStringLiteral("The picture cannot be read:\n%1\n%2").arg(bitmapPath, error), rt::vbCritical,
                   kLoadTitle);
        return std::nullopt;
    }
    pic = pic.convertToFormat(QImage::Format_RGB32);
    // Square, and no wider than the view's scale (the terrain's Size).
    const double xSpread = pic.height();
    const double ySpread = pic.width();
    if (xSpread != ySpread) {
        rt::MsgBox(QStringLiteral("Object not square !"), rt::vbCritical, kLoadTitle);
        return std::nullopt;
    }
    if (!fitsTerrain(xSpread, maxSide)) return std::nullopt;
    // The record: top-left corner, mode Add, H1 from the brightest pixel.
    ObjectRecord& r = table.record(*slot);
    // Cleared first so X, Y, Mode and H2 from an earlier object in this slot do not carry over.
    r = ObjectRecord{};
    r.FileName = fileName;
    r.XSpread = xSpread;
    r.YSpread = ySpread;
    // Slot 6 is named with 1, slot 32 with 27.
    r.Name = QStringLiteral("Object") + rt::Str(*slot - (FirstObjectSlot - 1));
    r.H1 = objectHeightScale(pic);
    // The picture goes in only after every check passes, which is what marks the slot used.
    table.take(*slot, std::move(pic));
    return slot;
}

std::optional<int> loadObjectMaker(const QString& bitmapPath)
{
    rt::BusyGuard busy;
    const int maxSide = CurrentTerrain ? CurrentTerrain->Size() : 0;
    return loadObject(PlacedObjects(), bitmapPath, maxSide, bitmapPath);
}

} // namespace mdlObjects
