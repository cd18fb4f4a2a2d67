#include "tracks/map_writer.h"

#include "frontend/text/font_writer.h"
#include "tracks/track_file_writers.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kSectionLength = 100.0f; ///< Metres, nominal
constexpr float kLineWidth = 2.6f;       ///< Texels across the drawn outline
constexpr int kPieceMargin = 3;          ///< Texels round a piece's line in its cell
constexpr int kDotSize = 8;              ///< Texels of the rider dot's cell

/// A piece of the outline drawn into a small grey image: white where the line is, as alpha.
struct sPiece
{
    int mLeft = 0, mTop = 0; ///< Of its box on the map, texels
    int mWidth = 0, mHeight = 0;
    std::vector<uint8_t> mAlpha;
    int mAtX = 0, mAtY = 0; ///< Of its cell on the page
};

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float lengthSq = dx * dx + dy * dy;
    const float t = lengthSq > 0.0f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

sPiece DrawPiece(const std::vector<std::pair<float, float>>& line)
{
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& [x, y] : line)
    {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    sPiece piece;
    piece.mLeft = static_cast<int>(std::floor(minX)) - kPieceMargin;
    piece.mTop = static_cast<int>(std::floor(minY)) - kPieceMargin;
    piece.mWidth = static_cast<int>(std::ceil(maxX)) + kPieceMargin - piece.mLeft;
    piece.mHeight = static_cast<int>(std::ceil(maxY)) + kPieceMargin - piece.mTop;
    piece.mAlpha.assign(static_cast<size_t>(piece.mWidth * piece.mHeight), 0);
    for (int y = 0; y < piece.mHeight; ++y)
        for (int x = 0; x < piece.mWidth; ++x)
        {
            const float px = static_cast<float>(piece.mLeft + x) + 0.5f, py = static_cast<float>(piece.mTop + y) + 0.5f;
            float d = 1e30f;
            for (size_t k = 0; k + 1 < line.size(); ++k)
                d = std::min(
                    d, SegmentDistance(px, py, line[k].first, line[k].second, line[k + 1].first, line[k + 1].second));
            // One texel of soft edge outside the line's half width.
            const float coverage = std::clamp(kLineWidth * 0.5f + 0.5f - d, 0.0f, 1.0f);
            piece.mAlpha[static_cast<size_t>(y * piece.mWidth + x)] =
                static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    return piece;
}

sPiece DrawDot()
{
    sPiece dot;
    dot.mWidth = dot.mHeight = kDotSize;
    dot.mAlpha.assign(kDotSize * kDotSize, 0);
    const float centre = kDotSize * 0.5f, radius = kDotSize * 0.5f - 0.5f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            dot.mAlpha[static_cast<size_t>(y * kDotSize + x)] =
                static_cast<uint8_t>(std::lround(std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * 255.0f));
        }
    return dot;
}

/// Shelf packing, tallest first; false when the pieces do not fit the page.
bool Pack(std::vector<sPiece>& pieces, int size)
{
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].mHeight > pieces[b].mHeight; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order)
    {
        sPiece& piece = pieces[i];
        if (x + piece.mWidth > size)
            x = 0, y += shelf, shelf = 0;
        if (piece.mWidth > size || y + piece.mHeight > size)
            return false;
        piece.mAtX = x, piece.mAtY = y;
        x += piece.mWidth;
        shelf = std::max(shelf, piece.mHeight);
    }
    return true;
}

} // namespace

std::vector<sTrackSection> TrackSections(const cTrackGeometry& geometry)
{
    const int n = geometry.Count();
    const int count =
        std::clamp(static_cast<int>(std::lround(geometry.Length() / kSectionLength)), 2, kMaxBuiltSections);
    // Boundaries shifted by half a section, so the last section is the one across the line.
    const int half = n / (2 * count);
    std::vector<sTrackSection> sections;
    for (int k = 0; k < count; ++k)
    {
        const int first = (n * k / count + half) % n;
        const int next = (n * (k + 1) / count + half) % n;
        sections.push_back({first, (next - 1 + n) % n});
    }
    return sections;
}

std::vector<uint8_t> WriteMapFile(const cTrackGeometry& geometry)
{
    const std::vector<sTrackSection> sections = TrackSections(geometry);
    cByteWriter out;
    out.I32(kSectionMapMagic);
    out.I32(kSectionMapVersion);
    out.I32(geometry.Count());
    out.I32(static_cast<int32_t>(sections.size()));
    for (size_t j = 0; j < sections.size(); ++j)
    {
        out.I32(sections[j].mFirst);
        out.I32(sections[j].mLast);
        out.I32(static_cast<int32_t>(j)); // the piece of the map that draws the section
    }
    // A world point (x, z) lies on the map at ((x + offset x) s, (z + offset z) s) texels, s = scale / 2.
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const sTrackNode& node : geometry.Nodes())
    {
        minX = std::min(minX, node.mPosition.x), maxX = std::max(maxX, node.mPosition.x);
        minZ = std::min(minZ, node.mPosition.z), maxZ = std::max(maxZ, node.mPosition.z);
    }
    const float texelsPerMetre = kMapSizeTexels / std::max(maxX - minX, maxZ - minZ);
    const float offsetX = -minX, offsetZ = -minZ;
    out.Float(offsetX);
    out.Float(offsetZ);
    out.Float(2.0f * texelsPerMetre);

    std::vector<sPiece> pieces;
    for (const sTrackSection& section : sections)
    {
        std::vector<std::pair<float, float>> line;
        for (int i = section.mFirst;; i = geometry.Wrap(i + 1))
        {
            const Vector3& p = geometry.Node(i).mPosition;
            line.emplace_back((p.x + offsetX) * texelsPerMetre, (p.z + offsetZ) * texelsPerMetre);
            // The piece reaches the first node of the next section, so the outline has no gaps.
            if (i == geometry.Wrap(section.mLast + 1))
                break;
        }
        pieces.push_back(DrawPiece(line));
    }
    pieces.push_back(DrawDot());
    int size = 128;
    while (!Pack(pieces, size))
        size *= 2;
    sFontPage page;
    page.width = page.height = static_cast<uint32_t>(size);
    page.argb.assign(static_cast<size_t>(size * size), 0x00FFFFFFu);
    const float pageSize = static_cast<float>(size);
    for (const sPiece& piece : pieces)
    {
        for (int y = 0; y < piece.mHeight; ++y)
            for (int x = 0; x < piece.mWidth; ++x)
            {
                const uint32_t alpha = piece.mAlpha[static_cast<size_t>(y * piece.mWidth + x)];
                page.argb[static_cast<size_t>((piece.mAtY + y) * size + piece.mAtX + x)] = alpha << 24 | 0x00FFFFFFu;
            }
        FontGlyph cell;
        cell.uLeft = static_cast<float>(piece.mAtX) / pageSize;
        cell.vTop = static_cast<float>(piece.mAtY) / pageSize;
        cell.uRight = static_cast<float>(piece.mAtX + piece.mWidth) / pageSize;
        cell.vBottom = static_cast<float>(piece.mAtY + piece.mHeight) / pageSize;
        // The pads place the piece on the map, as a fraction of the page.
        cell.padLeft = static_cast<float>(piece.mLeft) / pageSize;
        cell.padTop = static_cast<float>(piece.mTop) / pageSize;
        page.glyphs.push_back(cell);
    }
    std::vector<uint8_t> pageBytes = WriteFontFile(page);
    out.Bytes().insert(out.Bytes().end(), pageBytes.begin(), pageBytes.end());
    return std::move(out.Bytes());
}
