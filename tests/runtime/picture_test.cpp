#include "runtime/ByteIO.h"
#include "runtime/Picture.h"
#include "tests/support/Metafiles.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

TEST(SavePicture, WritesA24BitBitmapWhateverTheName)
{
    QTemporaryDir dir;
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(2, 1, qRgb(255, 0, 128));
    const QString path = dir.filePath("temppic.tmp");
    ASSERT_TRUE(rt::SavePicture(img, path));

    const auto data = rt::readWholeFile(path);
    ASSERT_TRUE(data.has_value());
    ASSERT_GE(data->size(), 54);
    EXPECT_EQ(data->left(2), "BM");
    rt::LeReader r(*data);
    EXPECT_EQ(r.i16At(29), 24);  // bits per pixel
    QImageReader reader(path, "BMP");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(2, 1), qRgb(255, 0, 128));
}

TEST(SavePicture, EmptyPictureOrMissingFolderFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.bmp");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error;
    EXPECT_FALSE(rt::SavePicture(QImage(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rt::readWholeFile(path), QByteArray("old"));
    QImage img(1, 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    EXPECT_FALSE(rt::SavePicture(img, dir.filePath("none/x.bmp")));
}

// A 16384 x 16384 pixel frame in a small file: the picture reader would
// refuse the drawn picture, so the player never draws it (it would allocate a
// gigabyte and could crash on the way out).
TEST(ReadMetafile, AFrameBeyondThePictureLimitIsRefusedBeforeDrawingWithItsSize)
{
    ASSERT_TRUE(rt::exceedsPictureLimit(16384, 16384));
    QString error;
    EXPECT_TRUE(rt::readMetafile(redRectangleMetafile(-1, 16384, 16384), &error).isNull());
    EXPECT_EQ(error, QStringLiteral("The Windows metafile could not be read: the picture is too large "
                                    "(16384 x 16384 pixels)"));
    // A frame the reader takes is drawn.
    EXPECT_FALSE(rt::exceedsPictureLimit(2048, 2048));
    EXPECT_EQ(rt::readMetafile(redRectangleMetafile(-1, 300, 200), &error).size(), QSize(300, 200));
}

// The limit compares sides of any length a drawer's header may give without
// overflowing: at 1 MB, 512 x 512 pixels of 4 bytes just fit.
TEST(ReadMetafile, ThePictureLimitTakesSidesOfAnyLength)
{
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    EXPECT_FALSE(rt::exceedsPictureLimit(512, 512));
    EXPECT_TRUE(rt::exceedsPictureLimit(512, 513));
    EXPECT_TRUE(rt::exceedsPictureLimit(0xFFFFFFFFLL, 0xFFFFFFFFLL));
    EXPECT_FALSE(rt::exceedsPictureLimit(0, 0xFFFFFFFFLL));
    QImageReader::setAllocationLimit(limit);
}

namespace {

// A drawer that answers wrongly: a file the test writes into its own folder.
struct FakeDrawer {
    const char* name;
    QByteArray file;
    bool executable;
    const char* reason;  // %1 is the drawer's path; a reason ending in "(" is the message's start
};

void PrintTo(const FakeDrawer& d, std::ostream* os) { *os << d.name; }

class MisbehavingDrawer : public testing::TestWithParam<FakeDrawer> {};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Whatever the drawer does, the editor reads no more of it than a picture or
// a short reason needs and tells what happened in one short line.
TEST_P(MisbehavingDrawer, IsToldInOneShortLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile drawer(dir.filePath(QStringLiteral("kv_wmfdraw")));
    ASSERT_TRUE(drawer.open(QIODevice::WriteOnly));
    drawer.write(GetParam().file);
    drawer.close();
    if (GetParam().executable) drawer.setPermissions(drawer.permissions() | QFileDevice::ExeOwner);
    // With a picture limit of 1 MB a drawer writing without end is soon past a picture.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const long before = peakKilobytes();
    QString error;
    EXPECT_TRUE(rt::readMetafile(redRectangleMetafile(), &error, drawer.fileName()).isNull());
    QImageReader::setAllocationLimit(limit);
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
    QString expected = QStringLiteral("The Windows metafile could not be read: ") + GetParam().reason;
    if (expected.contains(QStringLiteral("%1"))) expected = expected.arg(QDir::toNativeSeparators(drawer.fileName()));
    if (expected.endsWith('('))
        EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
    else
        EXPECT_EQ(error.toStdString(), expected.toStdString());
    EXPECT_LE(error.size(), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MisbehavingDrawer,
    testing::Values(
        FakeDrawer{"WritesWithoutEnd", "#!/bin/sh\nexec yes KVWD\n", true,
                   "the metafile drawer wrote more than a picture"},
        FakeDrawer{"FloodsItsErrors", "#!/bin/sh\nexec yes 'bad record' >&2\n", true,
                   "the metafile drawer wrote more than a short reason: bad record"},
        FakeDrawer{"RefusesWithoutAReason", "#!/bin/sh\nexit 2\n", true,
                   "the metafile drawer refused it without a reason (exit code 2)"},
        FakeDrawer{"Crashes", "#!/bin/sh\nkill -SEGV $$\n", true,
                   "its records crashed the metafile drawer (signal 11)"},
        // The last line that says something: tab to a blank, control
        // characters gone, cut at 200 characters.
        FakeDrawer{"GivesAnUnprintableReason",
                   "#!/bin/sh\nprintf 'first\\nbad\\trecord\\001\\033 %0300d\\n\\n' 0 >&2; exit 2\n", true,
                   "bad record "
                   "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000..."},
        FakeDrawer{"AnswersWithAHugeHeader", "#!/bin/sh\nprintf 'KVWD\\377\\377\\377\\377\\377\\377\\377\\377'\n",
                   true, "the metafile drawer gave no picture"},
        FakeDrawer{"IsNotExecutable", "#!/bin/sh\nexit 0\n", false, "the metafile drawer %1 cannot be run ("},
        FakeDrawer{"IsNoProgram", "no program at all\n", true, "the metafile drawer %1 cannot be run ("}),
    [](const testing::TestParamInfo<FakeDrawer>& info) { return std::string(info.param.name); });
