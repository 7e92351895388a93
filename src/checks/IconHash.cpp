/*
 * Reduces an icon to a short comparable text: it decodes the image, turns it into brightness,
 * shrinks that to a small grid and records where brightness rises from left to right. coverage()
 * gives the weights along one axis, and differenceHash() multiplies those of columns and rows.
 */
#include "checks/IconHash.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cmath>
#include <vector>

namespace velmora {

namespace {

// Nine columns give eight neighbour pairs a row, so eight rows fill the 64 bits exactly.
constexpr int kWidth = 9;
constexpr int kHeight = 8;
// Icons are at most a few hundred pixels; anything far beyond that is refused before decoding.
constexpr int kMaxSide = 2048;
constexpr int kAllocationLimitMB = 64;

// For each target cell along one axis, the source pixels it covers and by how much.
std::vector<std::vector<std::pair<int, double>>> coverage(int source, int target)
{
    std::vector<std::vector<std::pair<int, double>>> cells(target);
    // With 512 source pixels and 9 cells the scale is about 56.89: cell 0 takes pixels 0 to 55
    // whole and 0.89 of pixel 56, and cell 1 starts with the other 0.11.
    const double scale = double(source) / double(target);
    for (int t = 0; t < target; ++t) {
        const double begin = t * scale;
        const double end = (t + 1) * scale;
        for (int s = int(std::floor(begin)); s < source && s < end; ++s) {
            const double overlap = std::min(end, double(s + 1)) - std::max(begin, double(s));
            if (overlap > 0)
                cells[t].emplace_back(s, overlap);
        }
    }
    return cells;
}

} // namespace

std::optional<QString> differenceHash(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    // The size is checked before decoding when the format reports one; otherwise the check after
    // read() has to catch it.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return std::nullopt;
    const QImage decoded = reader.read();
    if (decoded.isNull() || decoded.width() > kMaxSide || decoded.height() > kMaxSide)
        return std::nullopt;

    // Premultiplied colour is the colour composited on black.
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<double> luma(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            luma[size_t(y) * size_t(width) + size_t(x)] = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
        }
    }

    const auto columns = coverage(width, kWidth);
    const auto rows = coverage(height, kHeight);
    // The weights of one cell add up to this area, so dividing by it turns the sum into an
    // average.
    const double cellArea = (double(width) / kWidth) * (double(height) / kHeight);
    std::array<std::array<int, kWidth>, kHeight> grey {};
    for (int ty = 0; ty < kHeight; ++ty) {
        for (int tx = 0; tx < kWidth; ++tx) {
            double sum = 0;
            for (const auto &[sy, wy] : rows[size_t(ty)]) {
                for (const auto &[sx, wx] : columns[size_t(tx)])
                    sum += luma[size_t(sy) * size_t(width) + size_t(sx)] * wx * wy;
            }
            grey[size_t(ty)][size_t(tx)] = std::clamp(int(std::lround(sum / cellArea)), 0, 255);
        }
    }

    // The top left pair ends up in the highest bit. Equal neighbours give 0, so a flat image
    // hashes to all zeros, which the padding below keeps at 16 digits.
    quint64 hash = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth - 1; ++x)
            hash = (hash << 1) | (grey[size_t(y)][size_t(x)] < grey[size_t(y)][size_t(x + 1)] ? 1 : 0);
    }
    return QStringLiteral("m1:%1").arg(hash, 16, 16, QLatin1Char('0'));
}

} // namespace velmora
