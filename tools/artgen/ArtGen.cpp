// Generates the game's placeholder sprite atlases: simple shapes and colours per kind of thing, a
// PNG and its side JSON (pixels per unit, pivot, slices) per atlas, written below the folder
// given (content/Resources/Sprites). The output is the same on every run, so a check can compare
// the committed files with a fresh run.
//
//   gravik_artgen OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

namespace fs = std::filesystem;
using engine::Color32;

namespace {

constexpr int kCell = 32;  // pixels per cell and per world unit

// An RGBA canvas addressed from the top-left, as image tools show it.
class Canvas {
public:
    // Pixel (x, y) is stored at y * w_ + x with row 0 at the top; Plot and SavePng both rely on
    // this. The width is cast first so that the product is not computed in int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // All shapes end in this method, so clipping is done here once. It clips against the whole
    // canvas and not against a cell: a shape that leaves its cell paints into the neighbour.
    void Plot(int x, int y, Color32 c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Color32& d = px_[static_cast<size_t>(y) * w_ + x];
        // An opaque colour replaces the pixel, and so does a colour of any alpha on a fully
        // transparent pixel. That keeps soft shadows exactly as given, instead of mixing in the
        // colour stored in an invisible pixel.
        if (c.a == 255 || d.a == 0) {
            d = c;
            return;
        }
        // Mixes by the new colour's alpha: at alpha 51, a fifth, a channel of 100 over one of 200
        // gives about 180. The minimum holds the summed alpha within the range of a byte.
        const float a = c.a / 255.0f;
        d = Color32(uint8_t(c.r * a + d.r * (1 - a)), uint8_t(c.g * a + d.g * (1 - a)),
                    uint8_t(c.b * a + d.b * (1 - a)), uint8_t(std::min(255.0f, c.a + d.a * (1 - a))));
    }
    // Covers x to x + w - 1 and y to y + h - 1, so rectangles set side by side neither overlap nor
    // leave a gap. A width or height of zero or less draws nothing.
    void Rect(int x, int y, int w, int h, Color32 c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Plot(i, j, c);
    }
    // The border lies inside the rectangle and is t pixels thick. Its corners are plotted twice,
    // so a translucent colour would come out denser there.
    void Frame(int x, int y, int w, int h, int t, Color32 c) {
        Rect(x, y, w, t, c);
        Rect(x, y + h - t, w, t, c);
        Rect(x, y, t, h, c);
        Rect(x + w - t, y, t, h, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color32 c) {
        // Tests the centre of each pixel, hence the 0.5, over a box one pixel larger on every side
        // to make up for the truncation to int. Coordinates count pixel edges, so a centre of x +
        // 16 is the exact middle of a 32 pixel cell. The radii divide and must be above zero.
        for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
            for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
                const float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) Plot(i, j, c);
            }
    }
    void Disc(float cx, float cy, float r, Color32 c) { Ellipse(cx, cy, r, r, c); }
    // A filled triangle.
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color32 c) {
        const int x0 = int(std::min({ax, bx, cx})), x1 = int(std::max({ax, bx, cx})) + 1;
        const int y0 = int(std::min({ay, by, cy})), y1 = int(std::max({ay, by, cy})) + 1;
        // Twice the signed area of the triangle p, q and the point; its sign tells on which side
        // of the line from p to q the point lies. For corners (0, 0), (4, 0), (0, 4) the point (1,
        // 1) gives 4, 8 and 4, so it is inside, while (4, 4) gives 16 and -16 for the first two
        // edges and is outside.
        auto edge = [](float px, float py, float qx, float qy, float x, float y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        for (int j = y0; j <= y1; ++j)
            for (int i = x0; i <= x1; ++i) {
                const float x = i + 0.5f, y = j + 0.5f;
                const float e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y),
                            e2 = edge(cx, cy, ax, ay, x, y);
                // Both signs are accepted, so callers may name the corners in either turning
                // direction. Zero counts as inside, so pixels whose centre lies on an edge are
                // drawn.
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Plot(i, j, c);
            }
    }
    void Line(float ax, float ay, float bx, float by, float thickness, Color32 c) {
        const float len = std::hypot(bx - ax, by - ay);
        // Stamps two discs per pixel of length so that the line has no gaps: a length of 20 makes
        // 40 steps and 41 discs. At least one step is needed, or t would divide by zero when both
        // ends coincide. The ends are round and reach half the thickness beyond the given points,
        // and a translucent colour would build up where discs overlap.
        const int steps = std::max(1, int(len * 2));
        for (int s = 0; s <= steps; ++s) {
            const float t = float(s) / steps;
            Disc(ax + (bx - ax) * t, ay + (by - ay) * t, thickness * 0.5f, c);
        }
    }

    bool SavePng(const fs::path& file) const {
        engine::Texture2D t(w_, h_);
        std::vector<Color32> rows(px_.size());
        // Turns the picture over, because the texture is filled from the bottom row upwards while
        // px_ starts at the top: row 0 goes to h_ - 1. Without this the atlases would come out
        // upside down.
        for (int y = 0; y < h_; ++y)
            std::copy_n(px_.begin() + static_cast<ptrdiff_t>(y) * w_, w_,
                        rows.begin() + static_cast<ptrdiff_t>(h_ - 1 - y) * w_);
        t.SetPixels(rows);
        const auto bytes = t.EncodeToPNG();
        // Leaves before the output is opened, so a failed encoding does not empty an existing
        // file.
        if (bytes.empty()) return false;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened shows up here as well, since writing to it leaves the
        // stream in a failed state.
        return static_cast<bool>(out);
    }

private:
    int w_, h_;
    std::vector<Color32> px_;
};

Color32 Shade(Color32 c, float f) {
    // Scales the colour channels and leaves alpha alone. Factors above 1 lighten and stop at the
    // top of the range: 200 x 1.25 is 250, but 230 x 1.25 = 287.5 is held at 255.
    auto s = [f](uint8_t v) { return uint8_t(std::clamp(v * f, 0.0f, 255.0f)); };
    return Color32(s(c.r), s(c.g), s(c.b), c.a);
}

// A stable colour per name, so each monster keeps its colour between runs.
Color32 NameColour(const std::string& name) {
    // A small hash of its own, as std::hash does not promise equal values from one library to
    // another and the output has to be repeatable. The cast to uint8_t makes the result
    // independent of whether plain char is signed.
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
    // The channels use different shifts of the hash. Each lies between 70 and 70 + 159 = 229,
    // which keeps name colours away from the near-black ink and near-white used for eyes and
    // outlines.
    return Color32(uint8_t(70 + h % 160), uint8_t(70 + (h >> 8) % 160), uint8_t(70 + (h >> 16) % 160), 255);
}

const Color32 kInk(20, 20, 28, 255), kWhite(245, 245, 240, 255), kClear(0, 0, 0, 0);

struct Slice {
    std::string name;
    // In pixels from the atlas's top left corner, just as Canvas counts them.
    int x, y, w, h;
    float pivotX = 0.5f, pivotY = 0.5f;
};

// An atlas of cells in rows of `columns`, each drawn by a function given the canvas and the
// cell's top-left corner.
struct Atlas {
    explicit Atlas(std::string path, int columns = 8) : path(std::move(path)), columns(columns) {}
    std::string path;  // below the output folder, without extension
    // The functions that fill `cells` draw with fixed offsets inside a square of kCell, so another
    // cell size would need other drawings.
    int cellW = kCell, cellH = kCell, columns;
    // A share of the cell height, written once in the JSON head for all slices not named in
    // `centred`. The low values, 0.15 to 0.3, belong to atlases whose pictures stand on the
    // ground.
    float pivotY = 0.5f;
    // Name and painter of each cell; the position in the list decides the place in the atlas. The
    // painters run later, in Write, when the function that made them has returned, so they must
    // capture what they need by value.
    std::vector<std::pair<std::string, std::function<void(Canvas&, int, int)>>> cells;
    // Slices that turn about their centre instead of standing on the atlas's pivot.
    std::vector<std::string> centred;

    bool Write(const fs::path& root) const {
        // Rounds up to whole rows: the 40 tiles in 8 columns give (40 + 7) / 8 = 5. The canvas
        // below takes at least one row, so an empty list still yields a picture.
        const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
        Canvas canvas(cellW * columns, cellH * std::max(rows, 1));
        std::vector<Slice> slices;
        for (size_t i = 0; i < cells.size(); ++i) {
            // The remainder gives the column and the quotient the row, so in 8 columns cell 9
            // starts at pixel (32, 32).
            const int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * cellH;
            cells[i].second(canvas, x, y);
            slices.push_back({cells[i].first, x, y, cellW, cellH});
        }
        const fs::path png = root / (path + ".png");
        // Atlas paths hold folders such as Sprites/Walls, and an output stream does not create
        // them.
        fs::create_directories(png.parent_path());
        // The picture goes first; if it fails, the JSON is not touched.
        if (!canvas.SavePng(png)) return false;
        std::ofstream json(root / (path + ".json"));
        // The JSON is put together by hand and names go in unescaped, so a slice name must contain
        // neither quotes nor backslashes.
        json << "{\n  \"pixelsPerUnit\": " << kCell << ",\n  \"pivot\": [0.5, " << pivotY
             << "],\n  \"filterMode\": \"Point\",\n  \"slices\": [\n";
        for (size_t i = 0; i < slices.size(); ++i) {
            const auto& s = slices[i];
            json << "    {\"name\": \"" << s.name << "\", \"rect\": [" << s.x << ", " << s.y << ", " << s.w
                 << ", " << s.h << "]";
            // Only a slice listed in `centred` gets a pivot of its own; the others rely on the one
            // in the head.
            if (std::find(centred.begin(), centred.end(), s.name) != centred.end())
                json << ", \"pivot\": [0.5, 0.5]";
            // No comma after the last slice, which JSON would not accept.
            json << "}" << (i + 1 < slices.size() ? "," : "") << "\n";
        }
        json << "  ]\n}\n";
        return static_cast<bool>(json);
    }
};

// --- tiles -----------------------------------------------------------------------------------

// Neighbour bits of the blob layout: up 1, up-right 2, right 4, down-right 8, down 16,
// down-left 32, left 64, up-left 128; its 7 x 7 sheet, row by row (-1: unused cell).
const int kBlobLayout[49] = {0,   4,   68,  92,  116, 64,  -1,  16,  28, 124, 127, 245, 84,  80, 17,  31, 255,
                             247, 221, 125, 113, 29,  119, 215, 193, 7,  223, 241, 23,  213, 93, 112, 20, 87,
                             209, 1,   21,  95,  253, 117, 85,  81,  -1, 5,   71,  199, 197, 69, 65};

// A surface cell that joins its neighbours: a rim where a side has no neighbour, a notch where
// both sides join but the corner between them does not.
void BlobCell(Canvas& c, int x, int y, int mask, Color32 body, Color32 rim, bool raised) {
    // The sheet's two unused places, 6 and 42, stay transparent. They still get a name and a
    // slice, so the numbering runs on without a gap.
    if (mask < 0) return;
    c.Rect(x, y, kCell, kCell, body);
    // Six specks in two columns: the x offset alternates between 0 and 11, the y offset runs 0, 7,
    // 14, 21, 4, 11. They lie clear of the rim, and as they follow from k alone, cells of one
    // sheet share the same pattern.
    for (int k = 0; k < 6; ++k) c.Rect(x + 5 + (k * 11) % 22, y + 4 + (k * 7) % 24, 2, 2, Shade(body, 0.85f));
    const int t = 4;
    // Only the four sides are read here; the corner bits matter solely for the notches further
    // down.
    const bool up = mask & 1, right = mask & 4, down = mask & 16, left = mask & 64;
    // For a raised surface this edge is lightened to 1.25 and the lower one darkened to 0.6, so
    // the block seems lit from above. A flat one, such as the pit, has the same rim colour all
    // round.
    if (!up) c.Rect(x, y, kCell, t, raised ? Shade(rim, 1.25f) : rim);
    if (!down) c.Rect(x, y + kCell - t, kCell, raised ? t * 2 : t, raised ? Shade(rim, 0.6f) : rim);
    // Drawn after the upper and lower rims, so at an outer corner the side's colour wins.
    if (!left) c.Rect(x, y, t, kCell, rim);
    if (!right) c.Rect(x + kCell - t, y, t, kCell, rim);
    // The notch marks an inner corner. Mask 5, up and right without the bit 2 between them, gets a
    // 4 x 4 square at the top right, while mask 7 gets none. With a side missing the rim already
    // covers that corner.
    if (up && right && !(mask & 2)) c.Rect(x + kCell - t, y, t, t, rim);
    if (down && right && !(mask & 8)) c.Rect(x + kCell - t, y + kCell - t, t, t, rim);
    if (down && left && !(mask & 32)) c.Rect(x, y + kCell - t, t, t, rim);
    if (up && left && !(mask & 128)) c.Rect(x, y, t, t, rim);
}

Atlas BlobAtlas(const std::string& path, const std::string& prefix, Color32 body, Color32 rim, bool raised) {
    // Seven columns as in kBlobLayout, so cell i of the atlas shows mask kBlobLayout[i] and the
    // number at the end of its name is that same i. Changing the column count would move the
    // pictures out of the table's shape.
    Atlas a(path, 7);
    for (int i = 0; i < 49; ++i)
        a.cells.push_back({prefix + "_" + std::to_string(i), [=](Canvas& c, int x, int y) {
                               BlobCell(c, x, y, kBlobLayout[i], body, rim, raised);
                           }});
    return a;
}

Atlas Tiles() {
    Atlas a("Sprites/Tiles");
    const Color32 stone(118, 112, 104, 255);
    // Six numbers times five letters, 30 floor cells, which come before the named tiles.
    for (int n = 1; n <= 6; ++n)
        for (char v = 'a'; v <= 'e'; ++v) {
            const std::string name = "StoneFloor" + std::to_string(n) + v;
            // A higher number is lighter by 0.05 and a later letter darker by 0.03: StoneFloor1a
            // has the factor 0.85, StoneFloor6e 0.8 + 0.3 - 0.12 = 0.98.
            const Color32 base = Shade(stone, 0.8f + 0.05f * n - 0.03f * (v - 'a'));
            a.cells.push_back({name, [=](Canvas& c, int x, int y) {
                                   c.Rect(x, y, kCell, kCell, base);
                                   // Flag stones: a grout grid shifted per variant.
                                   const int off = (v - 'a') * 3;
                                   // Two lines in each direction, 16 pixels apart. Variant c has
                                   // off = 6, so its horizontal lines lie at 6 and 22 and its
                                   // vertical ones at 12 and 28. The remainder brings a line
                                   // pushed past the edge back in, which keeps the pattern
                                   // continuous from tile to tile.
                                   for (int k = 0; k < kCell; k += 16) {
                                       c.Rect(x, y + (k + off) % kCell, kCell, 1, Shade(base, 0.75f));
                                       c.Rect(x + (k + off * 2) % kCell, y, 1, kCell, Shade(base, 0.75f));
                                   }
                               }});
        }
    a.cells.push_back({"Grass", [](Canvas& c, int x, int y) {
                           c.Rect(x, y, kCell, kCell, Color32(72, 132, 60, 255));
                           // Spreads ten blades without random numbers, so that each run draws the
                           // same picture. The remainders of 30 and 28 keep a blade of 1 x 3
                           // pixels inside the cell.
                           for (int k = 0; k < 10; ++k)
                               c.Rect(x + (k * 13) % 30, y + (k * 7) % 28, 1, 3, Color32(110, 170, 80, 255));
                       }});
    a.cells.push_back(
        {"Dirt", [](Canvas& c, int x, int y) { c.Rect(x, y, kCell, kCell, Color32(120, 90, 60, 255)); }});
    a.cells.push_back({"Water", [](Canvas& c, int x, int y) {
                           c.Rect(x, y, kCell, kCell, Color32(50, 100, 170, 255));
                           for (int k = 0; k < 3; ++k)
                               c.Rect(x + 4 + k * 8, y + 8 + k * 8, 10, 2, Color32(120, 170, 230, 255));
                       }});
    a.cells.push_back({"Pit", [](Canvas& c, int x, int y) {
                           c.Rect(x, y, kCell, kCell, Color32(12, 10, 16, 255));
                           c.Rect(x, y, kCell, 6, Color32(60, 52, 48, 255));
                       }});
    a.cells.push_back({"Roof", [](Canvas& c, int x, int y) {
                           c.Rect(x, y, kCell, kCell, Color32(150, 60, 45, 255));
                           for (int k = 0; k < kCell; k += 8)
                               c.Rect(x, y + k, kCell, 2, Color32(110, 40, 30, 255));
                       }});
    a.cells.push_back({"Tree", [](Canvas& c, int x, int y) {
                           // The trunk comes first, as the crown reaches down to y + 25 and has to
                           // cover its upper end; the light spot goes on last.
                           c.Rect(x + 13, y + 20, 6, 12, Color32(100, 66, 36, 255));
                           c.Disc(x + 16, y + 13, 12, Color32(40, 110, 50, 255));
                           c.Disc(x + 12, y + 10, 5, Color32(70, 150, 70, 255));
                       }});
    a.cells.push_back({"Bush", [](Canvas& c, int x, int y) {
                           c.Ellipse(x + 16, y + 22, 12, 8, Color32(50, 120, 55, 255));
                       }});
    a.cells.push_back({"Rock", [](Canvas& c, int x, int y) {
                           c.Ellipse(x + 16, y + 20, 11, 9, Color32(130, 130, 135, 255));
                           c.Ellipse(x + 13, y + 17, 4, 3, Color32(170, 170, 175, 255));
                       }});
    a.cells.push_back({"Crate", [](Canvas& c, int x, int y) {
                           c.Rect(x + 4, y + 4, 24, 24, Color32(160, 110, 60, 255));
                           // Frame draws inward, so the same numbers as for the body put the
                           // border on the crate and not around it. The diagonal starts at 6, just
                           // within the 2 pixel border.
                           c.Frame(x + 4, y + 4, 24, 24, 2, Color32(100, 66, 36, 255));
                           c.Line(x + 6, y + 6, x + 26, y + 26, 2, Color32(100, 66, 36, 255));
                       }});
    a.cells.push_back({"White", [](Canvas& c, int x, int y) { c.Rect(x, y, kCell, kCell, kWhite); }});
    return a;
}

// --- characters ------------------------------------------------------------------------------

void Eyes(Canvas& c, float cx, float cy, float gap, float r) {
    // cx is the middle between the eyes and gap the distance of each from it, so they stand 2 x
    // gap apart. The pupils follow the whites, at half their radius and half a pixel lower.
    c.Disc(cx - gap, cy, r, kWhite);
    c.Disc(cx + gap, cy, r, kWhite);
    c.Disc(cx - gap, cy + 0.5f, r * 0.5f, kInk);
    c.Disc(cx + gap, cy + 0.5f, r * 0.5f, kInk);
}

// A monster from its kind's name: the family word picks the body, the name the colour.
void Monster(Canvas& c, int x, int y, const std::string& name) {
    const Color32 col = NameColour(name);
    const float cx = x + 16.0f;
    // Searches for a part of the name and minds upper and lower case: "wasp" finds Gobwasp and
    // "fairy" finds Beefairy, which a capital would miss.
    auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
    const bool giant = has("Giant") || has("Ogre") || has("Cyclops") || has("Golem") || has("Brute");
    const bool small = has("Lil") || has("Runt") || has("Gnobling");
    // `giant` is asked first, so a name with words of both kinds is drawn large.
    const float s = giant ? 1.2f : small ? 0.75f : 1.0f;
    // The shadow is drawn before the body so that it lies beneath it. Its height does not follow
    // the scale, which keeps large and small monsters on the same floor line.
    c.Ellipse(cx, y + 29, 10 * s, 2.5f, Color32(0, 0, 0, 80));  // shadow
    // The first family that matches draws the body, so the order of these branches decides for a
    // name with two family words. GiantRat matches none of them and gets the upright figure at the
    // end.
    if (has("Slime") || has("Poop")) {
        c.Ellipse(cx, y + 22, 12 * s, 9 * s, col);
        Eyes(c, cx, y + 20, 4 * s, 2.5f);
    } else if (has("Bat") || has("wasp") || has("fairy") || has("Imp")) {
        // Both wings come before the body, which covers the points where they join it.
        c.Triangle(cx - 4, y + 14, cx - 15 * s, y + 8, cx - 8, y + 20, Shade(col, 0.7f));
        c.Triangle(cx + 4, y + 14, cx + 15 * s, y + 8, cx + 8, y + 20, Shade(col, 0.7f));
        c.Disc(cx, y + 16, 7 * s, col);
        Eyes(c, cx, y + 15, 3, 2);
    } else if (has("Spider")) {
        // Leaving out k = 0 gives four legs, two on each side. The outer ones reach twice as far
        // and end one pixel lower.
        for (int k = -2; k <= 2; ++k)
            if (k) c.Line(cx, y + 18, cx + k * 7 * s, y + 26 + std::abs(k), 2, Shade(col, 0.5f));
        c.Ellipse(cx, y + 17, 9 * s, 7 * s, col);
        Eyes(c, cx, y + 15, 3, 2);
    } else if (has("Eyeball") || has("Observer")) {
        c.Disc(cx, y + 16, 11 * s, kWhite);
        c.Disc(cx, y + 16, 6 * s, col);
        c.Disc(cx, y + 16, 3 * s, kInk);
    } else if (has("Skeleton") || has("Necromancer")) {
        // The two share the white skull; only the body differs, coloured by name for the
        // Necromancer and bone white for the Skeleton.
        c.Rect(int(cx - 5), y + 14, 10, 14, has("Necromancer") ? col : kWhite);
        c.Disc(cx, y + 10, 7, kWhite);
        c.Disc(cx - 3, y + 10, 1.8f, kInk);
        c.Disc(cx + 3, y + 10, 1.8f, kInk);
    } else {
        // Upright humanoids: trolls, gnoblings, ogres, golems, boars and the rest.
        c.Rect(int(cx - 8 * s), int(y + 31 - 18 * s), int(16 * s), int(16 * s), col);
        // Body and head are measured upwards from y + 31, so a larger scale grows upwards while
        // the feet hardly move: the body ends at row 28 for a giant and at row 29 for normal and
        // small ones.
        c.Disc(cx, y + 31 - 21 * s, 7 * s, Shade(col, 1.15f));
        Eyes(c, cx, y + 31 - 22 * s, 2.8f * s, 1.8f);
        // The pole belongs to this branch alone, for names with Spear, Hunter or Guard.
        // GnoblingGuard therefore gets one at the small scale, standing 10 x 0.75 = 7.5 pixels
        // beside the middle.
        if (has("Spear") || has("Hunter") || has("Guard"))
            c.Line(cx + 10 * s, y + 4, cx + 10 * s, y + 30, 2, Color32(180, 160, 120, 255));
    }
}

Atlas Monsters(const std::vector<std::string>& kinds, const std::string& path) {
    Atlas a(path);
    a.pivotY = 0.15f;
    // The name is captured by value because k refers to the caller's vector, while the painter
    // runs later. The same string is both the slice's name and the source of body and colour, so
    // renaming a kind changes its looks.
    for (const auto& k : kinds) a.cells.push_back({k, [k](Canvas& c, int x, int y) { Monster(c, x, y, k); }});
    return a;
}

// A monster lying dead: its body flattened on the floor, its eyes crossed out, in a dark puddle.
void Corpse(Canvas& c, int x, int y, const std::string& name) {
    // The same name colour as the living monster, slightly darker, so a body can be matched to its
    // kind. Size and family are not considered, so all corpses have one shape.
    const Color32 col = Shade(NameColour(name), 0.85f);
    const float cx = x + 16.0f, cy = y + 20.0f;
    // The puddle is translucent and is laid down first; the body then covers its middle, and the
    // lower and outer edge remain visible.
    c.Ellipse(cx, cy + 3, 14, 5, Color32(70, 10, 14, 150));
    c.Ellipse(cx, cy, 12, 6, col);
    c.Ellipse(cx - 3, cy - 2, 4, 2, Shade(col, 1.2f));
    // Two crossing strokes per eye, 3 pixels wide and high, 4 pixels to either side of the middle.
    for (float ex : {cx - 4.0f, cx + 4.0f}) {
        c.Line(ex - 1.5f, cy - 3.5f, ex + 1.5f, cy - 0.5f, 1, kInk);
        c.Line(ex - 1.5f, cy - 0.5f, ex + 1.5f, cy - 3.5f, 1, kInk);
    }
}

Atlas Corpses(const std::vector<std::string>& kinds) {
    Atlas a("Sprites/Corpses");
    for (const auto& k : kinds) a.cells.push_back({k, [k](Canvas& c, int x, int y) { Corpse(c, x, y, k); }});
    return a;
}

Atlas Hero() {
    // With four columns the facings fill the first row and the townsfolk begin the second.
    Atlas a("Sprites/Hero", 4);
    a.pivotY = 0.15f;
    // The painter tests the index and not the word, so the order here is tied to the eyes below: 0
    // shows two, 1 none as the back of the head, 2 one on the left and 3 one on the right.
    const char* facing[] = {"Down", "Up", "Left", "Right"};
    for (int f = 0; f < 4; ++f)
        a.cells.push_back({std::string("Gravik_") + facing[f], [f](Canvas& c, int x, int y) {
                               const Color32 tunic(40, 110, 200, 255), skin(235, 190, 150, 255);
                               c.Ellipse(x + 16, y + 29, 9, 2.5f, Color32(0, 0, 0, 80));
                               c.Rect(x + 9, y + 14, 14, 14, tunic);
                               c.Rect(x + 9, y + 24, 14, 2, Color32(120, 80, 40, 255));
                               c.Disc(x + 16, y + 10, 7, skin);
                               // Comes after the head so that it covers the forehead.
                               c.Rect(x + 9, y + 3, 14, 4, Color32(200, 150, 40, 255));  // helmet
                               if (f == 0) Eyes(c, x + 16, y + 11, 3, 1.6f);
                               if (f == 2) c.Disc(x + 12, y + 11, 1.4f, kInk);
                               if (f == 3) c.Disc(x + 20, y + 11, 1.4f, kInk);
                               // Drawn the same for all four facings, on the right side of the
                               // picture.
                               c.Line(x + 25, y + 12, x + 25, y + 27, 2,
                                      Color32(200, 200, 210, 255));  // sword
                           }});
    // The townsfolk, facing down: the smith in his leather apron, hammer in hand; a villager in green
    // with a straw hat.
    a.cells.push_back({"Smith", [](Canvas& c, int x, int y) {
                           const Color32 shirt(150, 60, 40, 255), apron(110, 80, 50, 255),
                               skin(220, 170, 130, 255);
                           c.Ellipse(x + 16, y + 29, 9, 2.5f, Color32(0, 0, 0, 80));
                           c.Rect(x + 8, y + 14, 16, 14, shirt);
                           c.Rect(x + 11, y + 16, 10, 12, apron);
                           c.Disc(x + 16, y + 10, 7, skin);
                           // The beard overlaps the lower part of the head and so has to follow
                           // it.
                           c.Rect(x + 11, y + 14, 10, 2, Color32(60, 40, 30, 255));  // beard
                           Eyes(c, x + 16, y + 9, 3, 1.6f);
                           c.Line(x + 26, y + 14, x + 26, y + 27, 2, Color32(120, 90, 60, 255));
                           // Placed over the upper end of the handle, which starts two pixels
                           // below the top of the hammer head.
                           c.Rect(x + 23, y + 12, 7, 4, Color32(90, 90, 100, 255));  // hammer head
                       }});
    a.cells.push_back({"Villager", [](Canvas& c, int x, int y) {
                           const Color32 tunic(70, 150, 70, 255), skin(235, 190, 150, 255);
                           c.Ellipse(x + 16, y + 29, 9, 2.5f, Color32(0, 0, 0, 80));
                           c.Rect(x + 10, y + 15, 12, 13, tunic);
                           c.Disc(x + 16, y + 11, 6.5f, skin);
                           // Brim and crown come after the head, whose top they hide; the eyes
                           // follow below the brim.
                           c.Ellipse(x + 16, y + 5, 10, 3, Color32(220, 190, 90, 255));  // straw hat
                           c.Rect(x + 12, y + 2, 8, 3, Color32(220, 190, 90, 255));
                           Eyes(c, x + 16, y + 11, 3, 1.6f);
                       }});
    return a;
}

// --- towers, projectiles, pickups, icons -----------------------------------------------------

Atlas Towers(const std::vector<std::string>& kinds) {
    Atlas a("Sprites/Towers");
    a.pivotY = 0.2f;
    for (const auto& k : kinds)
        a.cells.push_back({k, [k](Canvas& c, int x, int y) {
                               const Color32 col = NameColour(k);
                               // Five of the names contain Trap and get a low plate with four
                               // spikes; the return keeps the turret shape for the rest. The name
                               // colours the spikes here and the dome there.
                               if (k.find("Trap") != std::string::npos) {
                                   c.Rect(x + 4, y + 18, 24, 10, Color32(90, 90, 96, 255));
                                   for (int i = 0; i < 4; ++i)
                                       c.Triangle(x + 6 + i * 6, y + 18, x + 9 + i * 6, y + 10,
                                                  x + 12 + i * 6, y + 18, col);
                                   return;
                               }
                               c.Rect(x + 6, y + 16, 20, 14, Color32(110, 100, 90, 255));
                               c.Frame(x + 6, y + 16, 20, 14, 2, Color32(70, 64, 58, 255));
                               c.Disc(x + 16, y + 13, 8, col);
                               c.Rect(x + 15, y + 1, 3, 10, Shade(col, 0.6f));  // barrel
                           }});
    // The crossbow turret in two parts: a base that stands and a head that turns to its target,
    // drawn facing right (its angle 0), as projectiles fly.
    a.cells.push_back({"CrossbowTurretBase", [](Canvas& c, int x, int y) {
                           // This part keeps the atlas's pivot of 0.2, as it stands on the ground
                           // and does not turn.
                           const Color32 stone(120, 110, 100, 255), dark(70, 64, 58, 255);
                           c.Ellipse(x + 16, y + 28, 12, 3, Color32(0, 0, 0, 90));
                           c.Rect(x + 5, y + 9, 22, 19, stone);
                           c.Frame(x + 5, y + 9, 22, 19, 2, dark);
                           for (int i = 0; i < 3; ++i) c.Rect(x + 7 + i * 7, y + 6, 4, 4, stone);
                       }});
    a.cells.push_back({"CrossbowTurretHead", [](Canvas& c, int x, int y) {
                           const Color32 wood(150, 100, 50, 255), dark(90, 60, 30, 255),
                               steel(210, 210, 220, 255);
                           // The drawing is mirrored about y + 16, with limbs at 4 and 28, both 12
                           // pixels away. The stock therefore lies on the line through the centre
                           // and stays in place while the head turns.
                           c.Line(x + 6, y + 16, x + 27, y + 16, 4, wood);  // stock
                           c.Line(x + 18, y + 4, x + 23, y + 16, 3, dark);  // limbs
                           c.Line(x + 23, y + 16, x + 18, y + 28, 3, dark);
                           c.Line(x + 18, y + 4, x + 12, y + 16, 1, steel);  // string, drawn
                           c.Line(x + 12, y + 16, x + 18, y + 28, 1, steel);
                           c.Triangle(x + 26, y + 13, x + 31, y + 16, x + 26, y + 19, steel);  // loaded bolt
                       }});
    // Must match the slice's name exactly. Without this entry the head would take the atlas's
    // pivot of 0.2 and swing round a point off its middle.
    a.centred.push_back("CrossbowTurretHead");
    return a;
}

Atlas Projectiles() {
    // The pivot stays at the default 0.5, so these pictures turn about the centre of their cell.
    // The pointed ones, such as Arrow and Spear, have their tip at the right.
    Atlas a("Sprites/Projectiles");
    // Captures the atlas by reference, which is fine because it is called only inside this
    // function; the painters it is given are stored and must not do so.
    auto add = [&](std::string name, std::function<void(Canvas&, int, int)> f) {
        a.cells.push_back({name, f});
    };
    const Color32 wood(170, 120, 60, 255), steel(200, 200, 210, 255);
    add("Arrow", [=](Canvas& c, int x, int y) {
        c.Line(x + 4, y + 16, x + 26, y + 16, 3, wood);
        c.Triangle(x + 25, y + 11, x + 31, y + 16, x + 25, y + 21, steel);
        // Red fletching, so that the tail never reads as a second head.
        const Color32 fletching(200, 55, 45, 255);
        // The two halves mirror each other about y + 16 and so run round in opposite directions,
        // which Triangle accepts.
        c.Triangle(x + 2, y + 11, x + 9, y + 16, x + 2, y + 16, fletching);
        c.Triangle(x + 2, y + 21, x + 9, y + 16, x + 2, y + 16, fletching);
    });
    add("Bolt", [=](Canvas& c, int x, int y) {
        // Starts at 8 where the arrow starts at 4 and has no fletching, so the two remain distinct
        // in flight.
        c.Line(x + 8, y + 16, x + 26, y + 16, 3, wood);
        c.Triangle(x + 25, y + 12, x + 31, y + 16, x + 25, y + 20, steel);
    });
    add("Axe", [=](Canvas& c, int x, int y) {
        c.Line(x + 8, y + 24, x + 20, y + 8, 3, wood);
        c.Ellipse(x + 21, y + 9, 6, 5, steel);
    });
    // Two wooden arms meeting at a bend, so that it reads as a boomerang at any angle it spins to.
    add("Boomerang", [=](Canvas& c, int x, int y) {
        const Color32 paint(230, 200, 90, 255);
        c.Line(x + 3, y + 6, x + 16, y + 22, 7, wood);
        c.Line(x + 16, y + 22, x + 29, y + 6, 7, wood);
        c.Disc(x + 16, y + 21, 4, paint);
    });
    add("Fireball", [](Canvas& c, int x, int y) {
        c.Disc(x + 16, y + 16, 10, Color32(230, 90, 20, 255));
        c.Disc(x + 16, y + 16, 6, Color32(255, 200, 60, 255));
    });
    add("MortarShell", [](Canvas& c, int x, int y) { c.Disc(x + 16, y + 16, 8, Color32(50, 50, 55, 255)); });
    add("Spinblade", [=](Canvas& c, int x, int y) {
        for (int k = 0; k < 4; ++k) {
            // A quarter turn in radians per blade. The tip lies 13 pixels out and the second
            // corner 8 pixels out, 0.6 radians further on, so the four blades all lean the same
            // way and suggest the spin.
            const float a0 = k * 1.5708f;
            c.Triangle(x + 16, y + 16, x + 16 + 13 * std::cos(a0), y + 16 + 13 * std::sin(a0),
                       x + 16 + 8 * std::cos(a0 + 0.6f), y + 16 + 8 * std::sin(a0 + 0.6f), steel);
        }
    });
    add("Chakram", [=](Canvas& c, int x, int y) {
        c.Disc(x + 16, y + 16, 11, steel);
        c.Disc(x + 16, y + 16, 6, kClear);
        c.Disc(x + 16, y + 16, 5.5f, Color32(0, 0, 0, 0));
    });
    add("Zap", [](Canvas& c, int x, int y) {
        c.Line(x + 6, y + 6, x + 16, y + 16, 3, Color32(120, 220, 255, 255));
        c.Line(x + 16, y + 16, x + 12, y + 20, 3, Color32(120, 220, 255, 255));
        c.Line(x + 12, y + 20, x + 26, y + 28, 3, Color32(120, 220, 255, 255));
    });
    add("Harpoon", [=](Canvas& c, int x, int y) {
        c.Line(x + 2, y + 16, x + 24, y + 16, 2, steel);
        c.Triangle(x + 22, y + 11, x + 31, y + 16, x + 22, y + 21, steel);
    });
    add("SolarOrb", [](Canvas& c, int x, int y) { c.Disc(x + 16, y + 16, 9, Color32(255, 230, 120, 255)); });
    add("Pellet", [](Canvas& c, int x, int y) { c.Disc(x + 16, y + 16, 4, Color32(90, 90, 90, 255)); });
    add("Dart", [](Canvas& c, int x, int y) {
        c.Line(x + 8, y + 16, x + 24, y + 16, 3, Color32(100, 180, 80, 255));
        c.Triangle(x + 23, y + 12, x + 29, y + 16, x + 23, y + 20, Color32(60, 130, 50, 255));
    });
    add("Spear", [=](Canvas& c, int x, int y) {
        c.Line(x + 2, y + 16, x + 26, y + 16, 2, wood);
        c.Triangle(x + 25, y + 13, x + 31, y + 16, x + 25, y + 19, steel);
    });
    return a;
}

// Textures that lines repeat along their length: one cell each, the whole picture the texture.
// The laser's is bright bands leaning forward, so its scroll reads as the beam pouring on.
Atlas BeamTexture() {
    // One column and one cell make the whole PNG the texture. A second cell would show up inside
    // the repeating beam.
    Atlas a("Sprites/Beams/SolarisScroll", 1);
    a.cells.push_back({"SolarisScroll", [](Canvas& c, int x, int y) {
                           for (int row = 0; row < kCell; ++row)
                               for (int col = 0; col < kCell; ++col) {
                                   // The bands repeat every 16 pixels, which divides the 32 of the
                                   // cell, so the right edge runs into the left one without a
                                   // seam. Two rows further down the pattern moves one pixel to
                                   // the left, which makes it lean.
                                   const int band = (col + row / 2) % 16;
                                   // The distance from the middle line, between the two central
                                   // rows: about 0.03 for rows 15 and 16, and 15.5 / 16 = 0.97 for
                                   // the first and last.
                                   const float edge = std::abs(static_cast<float>(row) - 15.5f) / 16.0f;
                                   // Does not exceed 1, so the sums below stay within a byte:
                                   // green reaches at most 250, blue 210, alpha 255. In a bright
                                   // band the outermost row has a glow of about 0.44 and an alpha
                                   // of 161, so the beam fades to its sides.
                                   const float glow = (band < 6 ? 1.0f : 0.55f) * (1.0f - 0.6f * edge * edge);
                                   c.Plot(x + col, y + row,
                                          Color32(255, static_cast<uint8_t>(150 + 100 * glow),
                                                  static_cast<uint8_t>(60 + 150 * glow * glow),
                                                  static_cast<uint8_t>(255 * (0.35f + 0.65f * glow))));
                               }
                       }});
    return a;
}

Atlas Pickups() {
    Atlas a("Sprites/Pickups");
    auto add = [&](std::string name, std::function<void(Canvas&, int, int)> f) {
        a.cells.push_back({name, f});
    };
    add("Coin", [](Canvas& c, int x, int y) {
        c.Disc(x + 16, y + 16, 8, Color32(240, 200, 40, 255));
        c.Rect(x + 15, y + 11, 2, 10, Color32(180, 140, 20, 255));
    });
    add("Gem", [](Canvas& c, int x, int y) {
        // Both halves share the line at y + 14; the darker lower one is longer, and the light
        // upper one makes the facet.
        c.Triangle(x + 8, y + 14, x + 24, y + 14, x + 16, y + 27, Color32(80, 200, 240, 255));
        c.Triangle(x + 8, y + 14, x + 24, y + 14, x + 16, y + 6, Color32(150, 230, 255, 255));
    });
    add("Heart", [](Canvas& c, int x, int y) {
        c.Disc(x + 12, y + 13, 5, Color32(220, 40, 60, 255));
        c.Disc(x + 20, y + 13, 5, Color32(220, 40, 60, 255));
        // The triangle starts at y + 15, within the two discs, so the three shapes merge into one
        // outline without a gap.
        c.Triangle(x + 7, y + 15, x + 25, y + 15, x + 16, y + 26, Color32(220, 40, 60, 255));
    });
    add("Key", [](Canvas& c, int x, int y) {
        c.Disc(x + 10, y + 16, 5, Color32(230, 190, 60, 255));
        c.Rect(x + 14, y + 15, 14, 3, Color32(230, 190, 60, 255));
        c.Rect(x + 24, y + 18, 3, 4, Color32(230, 190, 60, 255));
    });
    add("Potion", [](Canvas& c, int x, int y) {
        c.Disc(x + 16, y + 20, 8, Color32(170, 60, 200, 255));
        c.Rect(x + 13, y + 5, 6, 9, Color32(200, 200, 220, 255));
    });
    add("Chest", [](Canvas& c, int x, int y) {
        c.Rect(x + 4, y + 10, 24, 18, Color32(150, 95, 45, 255));
        c.Rect(x + 4, y + 16, 24, 2, Color32(90, 60, 30, 255));
        // The lock goes on last, over the band that runs across the chest at y + 16.
        c.Rect(x + 14, y + 15, 4, 5, Color32(230, 190, 60, 255));
    });
    add("Scrap", [](Canvas& c, int x, int y) {
        c.Triangle(x + 6, y + 24, x + 18, y + 8, x + 26, y + 22, Color32(150, 150, 160, 255));
    });
    return a;
}

// Round icons with a symbol colour per name, for the upgrade and emote folders.
Atlas Icons(const std::string& path, const std::vector<std::string>& names) {
    Atlas a(path);
    for (const auto& n : names)
        a.cells.push_back({n, [n](Canvas& c, int x, int y) {
                               const Color32 col = NameColour(n);
                               // The smaller disc on top leaves a ring of 14 - 11 = 3 pixels in
                               // the darker shade.
                               c.Disc(x + 16, y + 16, 14, Shade(col, 0.5f));
                               c.Disc(x + 16, y + 16, 11, col);
                               // The first letter's shape is not drawn; a bar per letter count marks them
                               // apart.
                               const int bars = 1 + static_cast<int>(n.size() % 4);
                               for (int b = 0; b < bars; ++b) c.Rect(x + 10 + b * 4, y + 12, 2, 8, kWhite);
                           }});
    return a;
}

Atlas Interface() {
    Atlas a("Sprites/UI");
    a.cells.push_back({"Panel", [](Canvas& c, int x, int y) {
                           // The body falls on empty pixels and so keeps its alpha of 230, while
                           // the frame over it is opaque.
                           c.Rect(x, y, kCell, kCell, Color32(30, 34, 48, 230));
                           c.Frame(x, y, kCell, kCell, 2, Color32(200, 170, 90, 255));
                       }});
    a.cells.push_back({"Button", [](Canvas& c, int x, int y) {
                           // The picture is 24 pixels high, with 4 empty ones above and below, but
                           // its slice still covers the whole cell.
                           c.Rect(x, y + 4, kCell, 24, Color32(70, 90, 140, 255));
                           c.Frame(x, y + 4, kCell, 24, 2, Color32(220, 220, 240, 255));
                       }});
    a.cells.push_back({"Cursor", [](Canvas& c, int x, int y) {
                           c.Triangle(x + 4, y + 2, x + 4, y + 26, x + 20, y + 18, kWhite);
                       }});
    a.cells.push_back({"Logo", [](Canvas& c, int x, int y) {
                           c.Disc(x + 16, y + 16, 14, Color32(200, 150, 40, 255));
                           c.Triangle(x + 8, y + 22, x + 16, y + 6, x + 24, y + 22, Color32(60, 40, 20, 255));
                       }});
    return a;
}

}  // namespace

// Monster dens, one per kind: a hut in the kind's colour with a dark doorway, and the square mask
// that hides a buried den until it rises.
Atlas Garrisons(const std::vector<std::string>& kinds) {
    Atlas a("Sprites/Garrisons");
    a.pivotY = 0.3f;
    for (const auto& k : kinds)
        a.cells.push_back({k, [k](Canvas& c, int x, int y) {
                               const Color32 col = NameColour(k);
                               c.Ellipse(x + 16, y + 28, 14, 3, Color32(0, 0, 0, 90));
                               // The wall and its frame come before the roof, which hides their
                               // upper edge and juts out 3 pixels on either side; the doorway is
                               // cut in last.
                               c.Rect(x + 4, y + 14, 24, 14, col);
                               c.Frame(x + 4, y + 14, 24, 14, 2, Shade(col, 0.55f));
                               c.Triangle(x + 1, y + 15, x + 16, y + 2, x + 31, y + 15, Shade(col, 0.7f));
                               c.Rect(x + 12, y + 19, 8, 9, kInk);
                           }});
    // Fills its cell to the edges, without a transparent pixel, so that it covers a full square.
    // It follows the kinds as the last cell.
    a.cells.push_back({"DenMask", [](Canvas& c, int x, int y) { c.Rect(x, y, kCell, kCell, kWhite); }});
    return a;
}

int main(int argc, char** argv) {
    // Exactly one argument is needed. The exit code tells a wrong call, 2, from a file that could
    // not be written, 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER (content/Resources)\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // These strings serve as slice names, choose the body in Monster and give the colour. The
    // order fixes the place in the atlas, so a name put in the middle moves the pictures after it.
    const std::vector<std::string> monsters = {
        "GiantBat",    "GiantRat",         "GiantSpider",      "Poop",
        "TrollBrute",  "TrollGrunt",       "TrollHunter",      "TrollRunt",
        "TrollGuard",  "GnoblingSpearman", "GnoblingGuard",    "GnoblingDartSpitter",
        "Beefairy",    "GiantPoop",        "LilPoop",          "Wargboar",
        "HellfireImp", "StormboltImp",     "OgreSkullcrusher", "OgreSkullsplitter",
        "Necromancer", "Skeleton",         "GiantSlime",       "Slime",
        "LilSlime",    "Observer",         "Shrublin",         "Gobwasp",
        "TrollSapper", "Champimbomb",      "Cyclops",          "MagmaGolem",
        "Salamander",  "TrollAssassin",    "TrollExecutioner", "TrollGrenadier",
        "TrollShaman", "TrollCyborg",      "CreeperEyeball"};
    // The spawners' icons are named as the monsters' icon names: the small and giant slimes and
    // poops share one.
    std::vector<std::string> icons;
    // Drops four of the 39 names and keeps Poop and Slime to stand for their families, which
    // leaves 35 icons.
    for (const auto& m : monsters)
        if (m != "GiantPoop" && m != "LilPoop" && m != "GiantSlime" && m != "LilSlime") icons.push_back(m);
    // Towers adds the two crossbow parts after these 16, so its atlas has 18 cells in three rows.
    const std::vector<std::string> towers = {
        "CrossbowTurret", "AxeTurret",       "BearTrap",      "FlamethrowerTurret",
        "MortarTurret",   "SpinbladeTurret", "PunchTurret",   "SpikeTrap",
        "ZapTrap",        "TarTrap",         "ChakramTurret", "TeslaTurret",
        "FakeGoatTrap",   "HarpoonTurret",   "SolarisTurret", "ScattershotTurret"};
    const std::vector<std::string> upgrades = {"Damage", "Range", "FireRate", "Health", "Speed",  "Dash",
                                               "Armor",  "Loot",  "Magnet",   "Crit",   "Poison", "Slow"};
    const std::vector<std::string> garrisons = {"SpiderDen",   "TrollHut",     "RatCrack",
                                                "GnoblingHut", "BeefairyHive", "RootDen"};
    const std::vector<std::string> emotes = {"Exclamation", "Question", "Angry", "Happy",
                                             "Sleep",       "Love",     "Alarm"};

    // Building the list draws nothing yet; it only gathers names and painters. The paths have to
    // differ, or a later atlas would overwrite an earlier one.
    const std::vector<Atlas> atlases = {
        Tiles(),
        BlobAtlas("Sprites/Walls/StoneWall", "StoneWall", Color32(92, 88, 96, 255), Color32(60, 56, 64, 255),
                  true),
        BlobAtlas("Sprites/Walls/CaveWall", "CaveWall", Color32(96, 74, 58, 255), Color32(64, 48, 36, 255),
                  true),
        BlobAtlas("Sprites/Walls/Pit", "Pit", Color32(14, 12, 18, 255), Color32(70, 60, 54, 255), false),
        BlobAtlas("Sprites/Walls/Roof", "Roof", Color32(150, 60, 45, 255), Color32(100, 36, 28, 255), true),
        Hero(),
        Monsters(monsters, "Sprites/Monsters"),
        Monsters(icons, "Sprites/MonsterIconSprites"),
        Corpses(monsters),
        Towers(towers),
        Projectiles(),
        BeamTexture(),
        Pickups(),
        Icons("Sprites/UpgradeIcons/UpgradeIcons", upgrades),
        Icons("Sprites/EmoteSprites", emotes),
        Interface(),
        Garrisons(garrisons),
    };
    // Stops at the first atlas that fails. Those written before it stay in the folder, so after an
    // error the output may be a mix of new and old files.
    for (const auto& a : atlases) {
        if (!a.Write(root)) {
            std::fprintf(stderr, "gravik_artgen: could not write %s below %s\n", a.path.c_str(),
                         root.string().c_str());
            return 1;
        }
    }
    return 0;
}
