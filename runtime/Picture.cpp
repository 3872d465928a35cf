/*
 * Reads Windows metafiles by passing their bytes to a separate drawer program under time, memory
 * and output limits, then rebuilds the picture from what it wrote. Pictures are also saved as BMP.
 * readMetafile checks that the drawer exists and runs it through runLimited. It then turns each
 * outcome and exit code into a message, and only a clean Drawn exit reaches pictureFromDrawer.
 * largestPictureBytes sizes the output limit to the biggest picture accepted, and reasonLine
 * tidies standard error into one line for a message.
 */
#include "runtime/Picture.h"

#include "runtime/ByteIO.h"
#include "runtime/ChildProcess.h"
#include "runtime/MetafileProtocol.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <string>

namespace rt {

namespace {

// The longest reason from the drawer a message shows.
constexpr int kReasonChars = 200;

// The most bytes a picture the reader takes can hold.
qint64 largestPictureBytes()
{
    // allocationLimit is in megabytes and shifted into bytes, so 256 gives 268,435,456; 0 means no
    // limit, leaving 16384 × 16384 × 4 = 1,073,741,824.
    const qint64 side = wmfdraw::kLargestSide, limit = qint64(QImageReader::allocationLimit()) << 20;
    return limit > 0 ? std::min(limit, side * side * 4) : side * side * 4;
}

// The picture the drawer wrote (see runtime/MetafileProtocol.h); null when
// the output is not one whole picture.
QImage pictureFromDrawer(const QByteArray& out)
{
    if (out.size() < wmfdraw::kPictureHeaderBytes || !out.startsWith(QByteArray(wmfdraw::kPictureTag, 4)))
        return QImage();
    LeReader header(out);
    // Positions are 1-based: the width is bytes 5–8 and the height is bytes 9–12, right after the
    // 4-byte tag.
    const qint64 width = header.u32At(5).value_or(0), height = header.u32At(9).value_or(0);
    // The size must match exactly; a 2 × 3 picture needs 12 + 2 × 3 × 4 = 36 bytes. The side
    // checks come first and keep width × height × 4 small.
    if (width == 0 || height == 0 || width > wmfdraw::kLargestSide || height > wmfdraw::kLargestSide ||
        exceedsPictureLimit(width, height) || out.size() != wmfdraw::kPictureHeaderBytes + width * height * 4)
        return QImage();
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    // A failed allocation gives a null image, which is returned as is.
    if (picture.isNull()) return picture;
    // Each row y is copied from offset 12 + y × width × 4 into its scan line.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), out.constData() + wmfdraw::kPictureHeaderBytes + qint64(y) * width * 4,
                    size_t(width) * 4);
    return picture;
}

// The first or last line the drawer wrote that says something, fit for a
// message: control characters gone, blanks folded, cut to a short length.
QString reasonLine(const QByteArray& errors, bool last)
{
    // A carriage return before '\n' is whitespace and is folded away below.
    QList<QByteArray> lines = errors.split('\n');
    if (last) std::reverse(lines.begin(), lines.end());
    for (const QByteArray& line : lines) {
        std::u32string text;
        for (const uint c : QString::fromUtf8(line).toUcs4()) {
            // Runs of whitespace become one space; leading whitespace is dropped because text is
            // still empty.
            if (QChar::isSpace(c)) {
                if (!text.empty() && text.back() != ' ') text += U' ';
            } else if (QChar::isPrint(c)) {
                text += char32_t(c);
            }
        }
        while (!text.empty() && text.back() == U' ') text.pop_back();
        if (text.empty()) continue;
        // A 250-character line keeps 197 characters plus "...", which makes 200.
        if (text.size() > size_t(kReasonChars)) text = text.substr(0, kReasonChars - 3) + U"...";
        return QString::fromUcs4(text.data(), qsizetype(text.size()));
    }
    return QString();
}

} // namespace

QString metafileDrawer()
{
    // Beside the program itself (tests point AppPath elsewhere).
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(wmfdraw::kProgramName));
}

bool looksLikeMetafile(const QByteArray& data)
{
    // Data shorter than 4 bytes gives an empty optional, which compares unequal to the key.
    if (LeReader(data).u32At(1) == wmfdraw::kPlaceableKey) return true;
    // A plain metafile header: type 1 (memory) or 2 (disk), 9 words long.
    return data.size() >= 18 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0;
}

QImage readMetafile(const QByteArray& data, QString* error, const QString& drawer)
{
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("The Windows metafile could not be read: %1").arg(why);
        return QImage();
    };
    const QString shown = QDir::toNativeSeparators(drawer);
    // The file is checked first so that the message names the missing path instead of a start
    // error.
    if (!QFileInfo::exists(drawer)) return fail(QStringLiteral("the metafile drawer %1 is missing").arg(shown));
    ChildLimits limits;
    limits.seconds = wmfdraw::kSeconds;
    // 1024 << 20 is 1,073,741,824 bytes.
    limits.memoryBytes = qint64(wmfdraw::kMegabytes) << 20;
    // Output of exactly the header plus the largest picture is allowed; one byte more ends the run
    // as TooMuchOutput.
    limits.outputBytes = wmfdraw::kPictureHeaderBytes + largestPictureBytes();
    limits.errorBytes = wmfdraw::kReasonBytes;
    const ChildRun run = runLimited(drawer, {}, data, limits);
    const QString tooMuchMemory = QStringLiteral("drawing it needs more than %1 MB of memory").arg(wmfdraw::kMegabytes);
    // The reason is the drawer's last line.
    const QString reason = reasonLine(run.errors, true);
    const auto saying = [](const QString& what, const QString& line) {
        return line.isEmpty() ? what : what + QStringLiteral(": ") + line;
    };
    switch (run.outcome) {
    case ChildRun::NotStarted:
        return fail(QStringLiteral("the metafile drawer %1 cannot be run (%2)").arg(shown, run.startError));
    case ChildRun::TimedOut:
        return fail(QStringLiteral("drawing it took longer than %1 seconds").arg(wmfdraw::kSeconds));
    case ChildRun::OutOfMemory: return fail(tooMuchMemory);
    case ChildRun::TooMuchOutput: return fail(QStringLiteral("the metafile drawer wrote more than a picture"));
    case ChildRun::TooMuchErrors:
        return fail(saying(QStringLiteral("the metafile drawer wrote more than a short reason"),
                           reasonLine(run.errors, false)));
    case ChildRun::Crashed:
        // For a crash, exitCode holds the signal number.
        return fail(QStringLiteral("its records crashed the metafile drawer (signal %1)").arg(run.exitCode));
    case ChildRun::Finished: break;
    }
    // The drawer exits with 3 when an allocation failed, which is reported like the memory limit.
    if (run.exitCode == wmfdraw::OutOfMemory) return fail(tooMuchMemory);
    if (run.exitCode == wmfdraw::Refused && !reason.isEmpty()) return fail(reason);
    if (run.exitCode == wmfdraw::Refused)
        return fail(QStringLiteral("the metafile drawer refused it without a reason (exit code %1)").arg(run.exitCode));
    if (run.exitCode != wmfdraw::Drawn)
        return fail(saying(QStringLiteral("the metafile drawer failed (exit code %1)").arg(run.exitCode), reason));
    QImage picture = pictureFromDrawer(run.output);
    // This covers output that is not one whole picture, even after a Drawn exit.
    if (picture.isNull()) return fail(QStringLiteral("the metafile drawer gave no picture"));
    return picture;
}

bool SavePicture(const QImage& image, const QString& path, QString* error)
{
    if (image.isNull()) {
        if (error) *error = QStringLiteral("empty picture");
        return false;
    }
    // An indexed picture is kept with its palette; any other format becomes 24-bit RGB and loses
    // its alpha.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const QImage out = indexed ? image : image.convertToFormat(QImage::Format_RGB888);
    // Encoded in memory first: the atomic write then retries a short write,
    // so a full disk reports the system's reason, not "Unknown error".
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A QBuffer must be open before the writer can encode into it.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(out)) {
        if (error) *error = writer.errorString();
        return false;
    }
    // The old file at path is replaced only if the whole encoded picture is written.
    return writeFileAtomic(path, bytes, error);
}

} // namespace rt
