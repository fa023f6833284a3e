/*
 * Turns a table of labelled text lines into the line segments of a map. A region code selects a
 * section, whose label places a reader in the table; walkOutlineSection then pulls numbers from it
 * in pairs and passes each segment to the caller's function. The reader holds the only position in
 * the data, so numbers must be taken strictly in order.
 */
#include "quiz/OutlineData.h"

namespace quiz {

namespace {

// The generated lines: {label, "numbers"}, ...
constexpr OutlineLine table[] = {
#include "quiz/OutlineData.inc"
};

constexpr WorldProjection world =
#include "quiz/WorldProjection.inc"
        ;

}  // namespace

std::span<const OutlineLine> outlineLines() { return table; }

const WorldProjection& worldProjection() { return world; }

// The length test keeps an empty code from being indexed and stops "10" from matching region '1'.
const OutlineSection* findOutlineSection(std::string_view regionCode) {
    if (regionCode.size() != 1) return nullptr;
    for (const OutlineSection& s : outlineSections) {
        if (s.region == regionCode[0]) return &s;
    }
    return nullptr;
}

OutlineReader openOutlineSection(std::uint16_t label) { return openOutlineSection(outlineLines(), label); }

// Starts at the first line whose label is not below the one asked for, so labels must ascend. With
// labels 100 and 200, asking for 150 starts at 200.
OutlineReader openOutlineSection(std::span<const OutlineLine> lines, std::uint16_t label) {
    OutlineReader reader;
    reader.lines = lines;
    while (reader.line < lines.size() && lines[reader.line].label < label) ++reader.line;
    reader.outOfData = reader.line >= lines.size();
    return reader;
}

// Reads one comma-separated item and moves past it. From "12,-5" the first call returns 12 and
// leaves position 3; the second returns -5 and moves to the next line. An empty item counts as 0,
// even after a trailing comma.
int readOutlineNumber(OutlineReader& reader) {
    std::span<const OutlineLine> lines = reader.lines;
    if (reader.line >= lines.size()) {
        // The 0 returned here looks like a real coordinate; only this flag tells them apart.
        reader.outOfData = true;
        return 0;
    }
    std::string_view text = lines[reader.line].text;
    int value = 0;
    bool negative = false;
    std::size_t i = reader.position;
    for (; i < text.size() && text[i] != ','; ++i) {
        char c = text[i];
        // Map numbers are small; a runaway digit string saturates instead of overflowing.
        if (c >= '0' && c <= '9')
            value = value < 100000000 ? value * 10 + (c - '0') : value;
        else if (c == '-')
            negative = true;
    }
    if (i < text.size()) {
        reader.position = i + 1;  // past the comma; the next item is on this line
    } else {
        ++reader.line;
        reader.position = 0;
    }
    return negative ? -value : value;
}

bool walkOutlineSection(const OutlineSection& section, const OutlineSegmentFn& segment) {
    OutlineReader reader = openOutlineSection(section.label);
    MapPoint pen{};
    if (section.region == '0') {
        pen = worldBuiltInPoints[0];
        for (std::size_t i = 1; i < worldBuiltInPoints.size(); ++i) {
            segment(pen, worldBuiltInPoints[i]);
            pen = worldBuiltInPoints[i];
        }
    }
    auto readPoint = [&reader]() {
        MapPoint p;
        p.x = readOutlineNumber(reader);
        p.y = readOutlineNumber(reader);
        return p;
    };
    for (int step = 0; step < section.stepCount; ++step) {
        MapPoint p = readPoint();
        // A marker lifts the pen. After it come a, b and p, giving segments a-b and b-p, so one
        // step can consume four points.
        bool marker = section.markerInFirst ? p.x == outlineMarker : p.y == outlineMarker;
        if (marker) {
            MapPoint a = readPoint();
            MapPoint b = readPoint();
            segment(a, b);
            pen = b;
            p = readPoint();
        }
        segment(pen, p);
        pen = p;
    }
    // False means the numbers ran out, but the segments have already been passed on by then.
    return !reader.outOfData;
}

}  // namespace quiz
