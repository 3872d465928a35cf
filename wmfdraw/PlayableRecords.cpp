#include "wmfdraw/PlayableRecords.h"

#include "runtime/ByteIO.h"
#include "runtime/MetafileProtocol.h"

#include <QRgb>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace wmfdraw {

namespace {

constexpr qsizetype kHeaderBytes = 18;
// The largest object table a metafile header can name.
constexpr int kMostObjects = 0xFFFF;

enum Function : int {
    SaveDC = 0x001E,
    SetWindowOrg = 0x020B,
    StretchDib = 0x0F43,
    SetDibToDevice = 0x0D33,
    SetWindowExt = 0x020C,
    SetViewportExt = 0x020E,
    RestoreDC = 0x0127,
    SelectObject = 0x012D,
    SelectPalette = 0x0234,
    DeleteObject = 0x01F0,
    SelectClipRegion = 0x012C,
    IntersectClipRect = 0x0416,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    FillRegion = 0x0228,
    FrameRegion = 0x0429,
    CreatePen = 0x02FA,
    CreateBrush = 0x02FC,
    CreateFont = 0x02FB,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreateDibPatternBrush = 0x0142,
    CreateRegion = 0x06FF,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
};

enum class Kind { None, Pen, Brush, Font, Palette, Region };

// The kind of object a record makes, and the fewest parameters it is read with.
struct Made {
    Kind kind = Kind::None;
    int fewestParams = 0;
};

Made madeBy(int function)
{
    switch (function) {
    case CreatePen: return {Kind::Pen, 5};
    case CreateBrush: return {Kind::Brush, 4};
    case CreateFont: return {Kind::Font, 9};
    case CreatePalette: return {Kind::Palette, 2};
    case CreatePatternBrush:
    case CreateDibPatternBrush: return {Kind::Brush, 2};
    case CreateRegion: return {Kind::Region, 11};
    default: return {};
    }
}

// The settings libwmf's SaveDC leaves behind: the state it saves keeps
// them, the one drawn in next starts from the defaults.
constexpr int kForgotten[] = {0x012E, 0x0102, 0x0106, 0x0108, 0x020A, 0x0104, 0x0209, 0x0201};
constexpr size_t kForgottenCount = std::size(kForgotten);

// A drawing state: the objects it selects, as slots of the rewritten table,
// and the last record of each setting SaveDC forgets.
struct Selection {
    int pen = -1, brush = -1, font = -1, palette = -1;
    QByteArray settings[kForgottenCount];
    int* of(Kind kind)
    {
        switch (kind) {
        case Kind::Pen: return &pen;
        case Kind::Brush: return &brush;
        case Kind::Font: return &font;
        case Kind::Palette: return &palette;
        default: return nullptr;
        }
    }
    std::vector<int> held() const { return {pen, brush, font, palette}; }
};

struct Slot {
    Kind kind = Kind::None;
    int selections = 0;    // by the current state and the saved ones
    bool deleted = false;  // by the file, while still selected
    int bounds[4] = {};    // a region's left, top, right, bottom
    std::vector<QRgb> colours;  // a palette's
};

class Rewriter {
public:
    Rewriter(const QByteArray& file, qsizetype start) : m_in(file), m_reader(file), m_start(start)
    {
        m_fileSlots.assign(u16(start + 10), -1);
        m_out = file.left(start + kHeaderBytes);
    }

    // The records from `at` on, rewritten; the header patched to fit them.
    QByteArray rewrite(qsizetype at, const std::vector<std::vector<int>>& first, bool viewportFollowsWindow)
    {
        for (const auto& r : first) add(r.front(), std::vector<int>(r.begin() + 1, r.end()));
        while (at + 6 <= m_in.size()) {
            const quint32 words = u32(at);
            const int function = u16(at + 4);
            if (words < 3 || function == 0 || words > quint32((m_in.size() - at) / 2)) break;
            m_at = at;
            m_params = int(words - 3);
            play(function, viewportFollowsWindow);
            at += qsizetype(words) * 2;
        }
        m_out.append(m_in.mid(at));
        patchHeader();
        return m_out;
    }

private:
    // Positions here count from 0; the callers have checked they lie in the file.
    int u16(qsizetype at) const { return m_reader.u16At(at + 1).value_or(0); }
    quint32 u32(qsizetype at) const { return m_reader.u32At(at + 1).value_or(0); }
    int param(int i) const { return i < m_params ? u16(m_at + 6 + 2 * i) : 0; }
    int signedParam(int i) const { return qint16(param(i)); }

    void add(int function, const std::vector<int>& params)
    {
        const auto put16 = [&](int v) { m_out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        const quint32 words = quint32(3 + params.size());
        put16(int(words & 0xFFFF)), put16(int(words >> 16)), put16(function);
        for (int p : params) put16(p);
        m_largest = std::max(m_largest, words);
    }

    // The record as it is, or with some parameters replaced.
    void pass(std::initializer_list<std::pair<int, int>> replaced = {})
    {
        const qsizetype at = m_out.size();
        m_out.append(m_in.constData() + m_at, 6 + 2 * qsizetype(m_params));
        for (const auto& [i, v] : replaced)
            if (i < m_params) qToLittleEndian<quint16>(quint16(v), m_out.data() + at + 6 + 2 * i);
        m_largest = std::max(m_largest, quint32(3 + m_params));
    }

    // The rewritten slot of a file's handle; -1 for none.
    int slotOf(int handle) const
    {
        return handle >= 0 && size_t(handle) < m_fileSlots.size() ? m_fileSlots[size_t(handle)] : -1;
    }

    void play(int function, bool viewportFollowsWindow)
    {
        const Made made = madeBy(function);
        if (made.kind != Kind::None) return create(made, function == CreateDibPatternBrush);
        switch (function) {
        case SetWindowExt:
            pass();
            if (viewportFollowsWindow) {
                const int h = std::abs(signedParam(0)), w = std::abs(signedParam(1));
                if (w > 0 && h > 0 && w < 0x8000 && h < 0x8000) add(SetViewportExt, {h, w});
            }
            return;
        case SaveDC:
            pass();
            m_saved.push_back(m_current);
            for (int slot : m_current.held()) hold(slot);
            for (const QByteArray& setting : m_current.settings) m_out.append(setting);
            return;
        case RestoreDC: return restore(signedParam(0));
        case SelectObject:
        case SelectPalette: return selectObject(function);
        case DeleteObject: return remove(slotOf(param(0)), param(0));
        case SelectClipRegion: return selectClip(slotOf(param(0)));
        case InvertRegion:
        case PaintRegion:
            if (isRegion(slotOf(param(0)))) pass({{0, slotOf(param(0))}});
            return;
        case FillRegion:
        case FrameRegion:
            if (isRegion(slotOf(param(0))) && slotOf(param(1)) >= 0) pass({{0, slotOf(param(0))}, {1, slotOf(param(1))}});
            return;
        case DibBitBlt: return blit(9, 2, 4, 8);
        case DibStretchBlt: return blit(11, 4, 2, 10);
        case StretchDib: return passBitmap(11, 2);
        case SetDibToDevice: return passBitmap(9, 0);
        default:
            pass();
            if (const auto* forgotten = std::find(std::begin(kForgotten), std::end(kForgotten), function);
                forgotten != std::end(kForgotten))
                m_current.settings[size_t(forgotten - kForgotten)] = m_in.mid(m_at, 6 + 2 * qsizetype(m_params));
        }
    }

    bool isRegion(int slot) const { return slot >= 0 && m_slots[size_t(slot)].kind == Kind::Region; }

    // A new object takes the lowest free handle of the file's table, and the
    // lowest free slot of the rewritten one, where libwmf will put it.
    void create(const Made& made, bool madeByDib)
    {
        // A record too short makes nothing known.
        if (m_params < made.fewestParams) return;
        auto handle = std::find(m_fileSlots.begin(), m_fileSlots.end(), -1);
        // A header that counts too few objects is not held to, as LibreOffice does not.
        if (handle == m_fileSlots.end()) {
            if (m_fileSlots.size() >= size_t(kMostObjects)) return;
            handle = m_fileSlots.insert(m_fileSlots.end(), -1);
        }
        auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.kind == Kind::None; });
        if (free == m_slots.end()) {
            if (m_slots.size() >= size_t(kMostObjects)) return;
            free = m_slots.insert(m_slots.end(), Slot());
        }
        *free = Slot{made.kind, 0, false, {}, {}};
        if (made.kind == Kind::Region)
            for (int i = 0; i < 4; ++i) free->bounds[i] = signedParam(7 + i);
        // Entries of red, green, blue and flags bytes.
        for (int i = 0; made.kind == Kind::Palette && i < std::min(param(1), 256) && 3 + 2 * i < m_params; ++i)
            free->colours.push_back(qRgb(param(2 + 2 * i) & 0xFF, param(2 + 2 * i) >> 8, param(3 + 2 * i) & 0xFF));
        *handle = int(free - m_slots.begin());
        if (made.kind == Kind::Brush && madeByDib) return passBitmap(2, 1);
        pass();
    }

    void hold(int slot)
    {
        if (slot >= 0) ++m_slots[size_t(slot)].selections;
    }

    // An object the file deleted goes when no state selects it any more.
    void letGo(int slot)
    {
        if (slot >= 0 && --m_slots[size_t(slot)].selections == 0 && m_slots[size_t(slot)].deleted) release(slot);
    }

    void release(int slot)
    {
        add(DeleteObject, {slot});
        m_slots[size_t(slot)] = Slot();
    }

    void selectObject(int function)
    {
        const int slot = slotOf(param(0));
        if (slot < 0) return;
        Kind kind = m_slots[size_t(slot)].kind;
        if (function == SelectPalette && kind != Kind::Palette) return;
        if (kind == Kind::Region) return selectClip(slot);
        pass({{0, slot}});
        int* field = m_current.of(kind);
        if (!field) return;
        hold(slot);
        letGo(std::exchange(*field, slot));
    }

    void remove(int slot, int handle)
    {
        if (slot < 0) return;
        m_fileSlots[size_t(handle)] = -1;
        if (m_slots[size_t(slot)].selections > 0)
            m_slots[size_t(slot)].deleted = true;
        else
            release(slot);
    }

    // libwmf restores the last state saved whatever the record names.
    void restore(int which)
    {
        const int depth = int(m_saved.size());
        const int pops = which < 0 ? std::min(-which, depth) : which > 0 && which <= depth ? depth - which + 1 : 0;
        for (int i = 0; i < pops; ++i) {
            add(RestoreDC, {0xFFFF});
            // The restored state's selections were counted when it was saved.
            const std::vector<int> dropped = m_current.held();
            m_current = m_saved.back();
            m_saved.pop_back();
            for (int slot : dropped) letGo(slot);
        }
    }

    // libwmf removes the clip when an intersection leaves nothing.
    void selectClip(int slot)
    {
        add(IntersectClipRect, {0, 0, 0, 0});
        if (!isRegion(slot)) return;
        const int* b = m_slots[size_t(slot)].bounds;
        add(IntersectClipRect, {b[3], b[2], b[1], b[0]});
    }

    // A blit from a bitmap names its source's top row; libwmf takes it as
    // counted from the bottom, as StretchDIBits counts it.
    void blit(int noBitmapParams, int ySource, int sourceHeight, int bitmapAt)
    {
        const int dibAt = 2 * bitmapAt;
        if (m_params == noBitmapParams || 2 * m_params < dibAt + 12) return pass();
        const qsizetype dib = m_at + 6 + dibAt;
        const bool core = u32(dib) == 12;
        const qint64 height = core ? qint64(u16(dib + 6)) : qint64(qint32(u32(dib + 8)));
        const qint64 fromBottom = height - param(ySource) - param(sourceHeight);
        if (height <= 0 || height > 0xFFFF || fromBottom < 0) return passBitmap(bitmapAt, -1);
        passBitmap(bitmapAt, -1, {{ySource, int(fromBottom)}});
    }

    // The record with the colour table its bitmap lacks, from the palette
    // selected (PowerPoint leaves it out of its thumbnails): either no table
    // at all, or palette indices where the record says so.
    void passBitmap(int bitmapAt, int usageAt, std::initializer_list<std::pair<int, int>> replaced = {})
    {
        const qsizetype dib = m_at + 6 + 2 * qsizetype(bitmapAt), length = 2 * qsizetype(m_params - bitmapAt);
        if (length < 40) return pass(replaced);
        const qsizetype header = u32(dib);
        const int bits = u16(dib + 14);
        const qint64 width = qint32(u32(dib + 4)), height = std::abs(qint64(qint32(u32(dib + 8))));
        if (header < 40 || header > length || (bits != 1 && bits != 4 && bits != 8) || u32(dib + 16) != 0 ||
            width <= 0 || width > 0xFFFF || height > 0xFFFF)
            return pass(replaced);
        const qint64 used = u32(dib + 32), colours = used > 0 && used < (1 << bits) ? used : 1 << bits;
        const qint64 room = length - header - (width * bits + 31) / 32 * 4 * height;
        if (room < 0 || room >= 4 * colours) return pass(replaced);
        const bool indices = usageAt >= 0 && param(usageAt) == 1 && room >= 2 * colours;
        const std::vector<QRgb>* palette = m_current.palette >= 0 ? &m_slots[size_t(m_current.palette)].colours : nullptr;
        QByteArray bitmap = m_in.mid(dib, header);
        qToLittleEndian<quint32>(quint32(colours), bitmap.data() + 32);
        for (qint64 i = 0; i < colours; ++i) {
            const int index = indices ? u16(dib + header + 2 * i) : int(i);
            // Without a palette, greys from black to white.
            const int grey = int(i * 255 / std::max<qint64>(1, colours - 1));
            const QRgb c = palette && size_t(index) < palette->size() ? (*palette)[size_t(index)] : qRgb(grey, grey, grey);
            bitmap.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
        bitmap.append(m_in.mid(dib + header + (indices ? 2 * colours : 0), length - header - (indices ? 2 * colours : 0)));
        std::vector<int> params;
        for (int i = 0; i < bitmapAt; ++i) params.push_back(i == usageAt ? 0 : param(i));
        for (const auto& [i, v] : replaced) params[size_t(i)] = v;
        rt::LeReader words(bitmap);
        for (qsizetype i = 0; i + 1 < bitmap.size(); i += 2) params.push_back(*words.u16At(i + 1));
        add(m_in.size() > m_at ? u16(m_at + 4) : 0, params);
    }

    void patchHeader()
    {
        char* header = m_out.data() + m_start;
        qToLittleEndian<quint32>(quint32((m_out.size() - m_start) / 2), header + 6);
        const int objects = std::max<int>(u16(m_start + 10), int(m_slots.size()));
        qToLittleEndian<quint16>(quint16(std::min(objects, kMostObjects)), header + 10);
        qToLittleEndian<quint32>(std::max(u32(m_start + 12), m_largest), header + 12);
    }

    const QByteArray& m_in;
    mutable rt::LeReader m_reader;
    const qsizetype m_start;
    QByteArray m_out;
    qsizetype m_at = 0;
    int m_params = 0;
    quint32 m_largest = 3;
    std::vector<int> m_fileSlots;  // the file's handle -> rewritten slot
    std::vector<Slot> m_slots;
    Selection m_current;
    std::vector<Selection> m_saved;
};

bool setsViewport(rt::LeReader& file, qsizetype at)
{
    while (at + 6 <= file.size()) {
        const quint32 words = *file.u32At(at + 1);
        const int function = *file.u16At(at + 5);
        if (words < 3 || function == 0 || words > quint32((file.size() - at) / 2)) return false;
        if (function == SetViewportExt) return true;
        at += qsizetype(words) * 2;
    }
    return false;
}

} // namespace

QByteArray playableRecords(const QByteArray& file)
{
    rt::LeReader in(file);
    const bool placeable = in.u32At(1) == kPlaceableKey;
    const qsizetype start = placeable ? kPlaceableHeaderBytes : 0;
    // Only what reads as a metafile header is rewritten.
    if (file.size() < start + kHeaderBytes || in.u16At(start + 3) != 9) return file;
    std::vector<std::vector<int>> first;
    if (placeable) {
        const auto s16 = [&](int at) { return int(*in.i16At(at + 1)); };
        const int left = s16(6), top = s16(8), width = s16(10) - left, height = s16(12) - top;
        // The window players start a placeable metafile in: its header's box.
        first.push_back({SetWindowOrg, top & 0xFFFF, left & 0xFFFF});
        if (width > 0 && height > 0 && width < 0x8000 && height < 0x8000) first.push_back({SetWindowExt, height, width});
    }
    const qsizetype records = start + kHeaderBytes;
    return Rewriter(file, start).rewrite(records, first, !placeable && !setsViewport(in, records));
}

} // namespace wmfdraw
