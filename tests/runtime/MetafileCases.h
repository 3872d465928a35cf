#pragma once
// Metafiles and the colours expected at sample points of their pictures,
// as the drawing tests of several files check them.

#include <QByteArray>
#include <QRgb>
#include <QSize>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace wmf {

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
               kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

struct Sample {
    int x, y;
    QRgb colour;
};

struct DrawingCase {
    const char* name;
    QByteArray file;
    QSize size;
    std::vector<Sample> samples;
};

inline void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

// Each case is drawn through the drawer program as the editor reads it.
class MetafileDrawing : public testing::TestWithParam<DrawingCase> {};

} // namespace wmf
