// The observed floods on a painted chart: their blue markers, counted pixel by pixel.
#pragma once

#include <QColor>
#include <QImage>

namespace frecuencias::test {

inline bool IsMarkerBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
}

inline int MarkerPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += IsMarkerBlue(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace frecuencias::test
