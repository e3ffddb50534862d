/*
 * Reads and writes grid graphs as line-based text. Read checks the header and hands each "graph"
 * entry to ReadGraph, which takes lines from the shared Reader up to "end"; Rows serves the blocks
 * that hold one row per line. A malformed line throws a Failure with its line number, which Read
 * turns into the error text. Write emits the same entries in an order ReadGraph accepts, and
 * leaves out what reading restores without them: zero tags, elevations and penalties, and links
 * equal to the computed ones.
 */
#include "engine/path/GraphFile.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/Excerpt.h"
#include "engine/base/Format.h"

namespace engine {

namespace {

// Write emits this line whole, while Read compares its two words separately, so a new version
// number must be changed in both places.
constexpr std::string_view Header = "gravik-grid-graphs 1";
// The largest grid is 4096 * 4096 = 16777216 nodes, so node counts and row lengths stay well
// within an int.
constexpr int MaxSide = 4096;
// A grid of more nodes than this is built only when the rest of the file is long enough for its
// rows (one character a node), so a short file cannot make a huge grid.
constexpr int64_t MaxNodesWithoutRows = 256 * 256;
// The position of a character is its value: all 32 serve for tags, the first 16 as hex digits for
// links. TagDigit and HexDigit are the inverse.
constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuv";

// Splits at spaces and tabs, with runs of them counting as one gap. The words are views into the
// line, so they live only as long as the text being read.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave an empty stretch here, which is not a word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <typename T>
bool Number(std::string_view word, T& out) {
    // The whole word must be used up: "12x" parses as 12 but stops at the x, so it is refused.
    // `out` may have been written even then, so callers use it only on success.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool Float(std::string_view word, float& out) {
    // from_chars for floats is missing on some standard libraries; strtof on a bounded copy.
    if (word.empty() || word.size() > 64) return false;
    // The word is a view into a longer text with no terminator of its own, and strtof needs one.
    std::string copy(word);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // An overflowing number such as 1e999 becomes infinite and is refused here, as are the words
    // "inf" and "nan".
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Gives 0 to 31, with 'a' as 10 and 'v' as 31, or -1 for any other character, capitals included.
int TagDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'v') return c - 'a' + 10;
    return -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Hands out the lines that matter, one at a time. It keeps only a view, so the text must outlive
// it. Skipped lines are counted too, so lineNo matches what an editor shows.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next line that is not blank or a comment, trimmed of a trailing '\r'; false at the end.
    bool Next(std::string_view& line) {
        while (pos_ < text_.size()) {
            size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view l = text_.substr(pos_, end - pos_);
            // After a last line without a newline this is one past the end of the text, which is
            // why BytesLeft compares before it subtracts.
            pos_ = end + 1;
            ++lineNo_;
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            const auto words = Words(l);
            // Only a line that begins with "//" is skipped; a comment after an entry would be read
            // as more words. A line handed out has at least one word, so callers may use the first
            // without a check.
            if (words.empty() || words[0].starts_with("//")) continue;
            line = l;
            return true;
        }
        return false;
    }
    int lineNo() const { return lineNo_; }
    size_t BytesLeft() const { return pos_ < text_.size() ? text_.size() - pos_ : 0; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
};

// Thrown by the reading functions and caught in Read, so the helpers need no error results of
// their own.
struct Failure {
    int line;
    std::string what;
};

// Reads `depth` rows of `width * cell` characters, calling take(x, y, chars) for each node.
template <typename Take>
void Rows(Reader& in, const GridGraph& g, int cell, std::string_view block, Take&& take) {
    for (int y = 0; y < g.depth(); ++y) {
        std::string_view line;
        // Next skips blank and comment lines, so these may stand between the rows.
        if (!in.Next(line))
            throw Failure{in.lineNo(),
                          Format("the {0} block ends after {1} of {2} rows", block, y, g.depth())};
        const auto words = Words(line);
        const std::string_view row = words.size() == 1 ? words[0] : line;
        // A row is one unbroken word: a grid 10 wide needs 10 characters for tags and 20 for
        // links. A block with too few rows usually fails here, when the next entry is taken for a
        // row.
        if (words.size() != 1 || static_cast<int>(row.size()) != g.width() * cell)
            throw Failure{in.lineNo(),
                          Format("{0} row {1} should hold {2} characters", block, y, g.width() * cell)};
        for (int x = 0; x < g.width(); ++x)
            take(x, y, row.substr(static_cast<size_t>(x * cell), static_cast<size_t>(cell)));
    }
}

// Starts just after the "graph" line and consumes everything through "end". Apart from "center"
// before "size" and "size" before the node entries, the order is free, so links are settled only
// once all entries are in. A Failure discards the half-filled graph.
std::unique_ptr<GridGraph> ReadGraph(Reader& in, std::string_view name) {
    auto graph = std::make_unique<GridGraph>();
    graph->name = std::string(name);
    bool sized = false, haveLinks = false;
    std::string_view line;
    while (true) {
        if (!in.Next(line)) throw Failure{in.lineNo(), "the file ends inside a graph (no \"end\")"};
        const auto w = Words(line);
        const std::string_view key = w[0];
        const int at = in.lineNo();
        if (key == "end") break;
        if (key == "center") {
            // The centre has to be in place when SetDimensions runs; Write follows the same order
            // for its scratch graph.
            if (sized) throw Failure{at, "\"center\" must come before \"size\""};
            if (w.size() != 4 || !Float(w[1], graph->center.x) || !Float(w[2], graph->center.y) ||
                !Float(w[3], graph->center.z))
                throw Failure{at, "\"center\" takes three numbers"};
        } else if (key == "scan") {
            float diameter = 0;
            if (w.size() != 4 || !Number(w[1], graph->obstacleLayers) || !Float(w[2], diameter) ||
                !Number(w[3], graph->initialPenalty) || diameter < 0)
                throw Failure{at, "\"scan\" takes a layer mask, a collision diameter and an initial penalty"};
            graph->collisionDiameter = diameter;
        } else if (key == "size") {
            int width = 0, depth = 0;
            float nodeSize = 0;
            if (sized) throw Failure{at, "a second \"size\""};
            if (w.size() != 4 || !Number(w[1], width) || !Number(w[2], depth) || !Float(w[3], nodeSize) ||
                width < 1 || depth < 1 || width > MaxSide || depth > MaxSide || !(nodeSize > 0))
                throw Failure{
                    at,
                    Format("\"size\" takes a width and depth of 1 to {0} and a positive node size", MaxSide)};
            const int64_t nodes = int64_t{width} * depth;
            // The "size" line is already consumed, so only what follows it counts. A 1000 x 1000
            // grid needs at least 1000000 more bytes, while 256 x 256 is just within the limit and
            // is built without this test.
            if (nodes > MaxNodesWithoutRows && static_cast<int64_t>(in.BytesLeft()) < nodes)
                throw Failure{
                    at, Format("\"size\" {0} x {1} needs rows of {2} nodes, and the file holds only {3} "
                               "more bytes",
                               width, depth, nodes, in.BytesLeft())};
            graph->SetDimensions(width, depth, nodeSize);
            // Penalties are listed node by node, the initial one included.
            for (GridNode& n : graph->nodes()) n.penalty = 0;
            // From here on the nodes exist, and the entries below may look them up.
            sized = true;
        } else if (!sized) {
            throw Failure{at, Format("\"{0}\" before \"size\"", key)};
        } else if (key == "walkable" && w.size() == 1) {
            // Inside the callback lineNo is the line of the row just read, whereas `at` still
            // names the line that opened the block.
            Rows(in, *graph, 1, "walkable", [&](int x, int y, std::string_view c) {
                if (c[0] != '.' && c[0] != '#')
                    throw Failure{in.lineNo(), Format("walkable row {0} holds '{1}' (only '.' and '#')", y,
                                                      TextExcerpt(c))};
                graph->GetNode(x, y)->walkable = c[0] == '.';
            });
        } else if (key == "tags" && w.size() == 1) {
            Rows(in, *graph, 1, "tags", [&](int x, int y, std::string_view c) {
                const int tag = TagDigit(c[0]);
                if (tag < 0)
                    throw Failure{in.lineNo(),
                                  Format("tags row {0} holds '{1}' (tags are 0-9, a-v)", y, TextExcerpt(c))};
                graph->GetNode(x, y)->tag = static_cast<uint8_t>(tag);
            });
        } else if (key == "links" && w.size() == 1) {
            Rows(in, *graph, 2, "links", [&](int x, int y, std::string_view c) {
                const int hi = HexDigit(c[0]), lo = HexDigit(c[1]);
                if (hi < 0 || lo < 0)
                    throw Failure{in.lineNo(), Format("links row {0} holds \"{1}\" (two hex digits a node)",
                                                      y, TextExcerpt(c))};
                // Bit d stands for a link in direction d, with the high digit first: "81" is 8 *
                // 16 + 1 = 129, the links in directions 7 and 0.
                graph->GetNode(x, y)->connections = static_cast<uint8_t>(hi * 16 + lo);
            });
            haveLinks = true;
        } else if (key == "penalty" || key == "elevation") {
            int x = 0, y = 0;
            // Read as 64 bits so that a number too big for the field meets the range checks
            // instead of wrapping: 4294967296 is refused as a penalty rather than stored as 0.
            int64_t value = 0;
            if (w.size() != 4 || !Number(w[1], x) || !Number(w[2], y) || !Number(w[3], value))
                throw Failure{at, Format("\"{0}\" takes x, y and a whole number", key)};
            GridNode* node = graph->GetNode(x, y);
            if (!node)
                throw Failure{at, Format("node ({0}, {1}) is outside the {2}x{3} grid", x, y, graph->width(),
                                         graph->depth())};
            // A second entry for the same node replaces the first.
            if (key == "penalty") {
                if (value < 0 || value > 0xFFFFFFF) throw Failure{at, "a penalty is 0 to 268435455"};
                node->penalty = static_cast<uint32_t>(value);
            } else {
                if (value < -1 || value > 1000000)
                    throw Failure{at, "an elevation is -1 (stairs) to 1000000"};
                node->elevation = static_cast<int32_t>(value);
            }
        } else {
            throw Failure{at, Format("unknown entry \"{0}\"", TextExcerpt(line))};
        }
    }
    if (!sized) throw Failure{in.lineNo(), "a graph without \"size\""};
    if (haveLinks) {
        // Links are kept as written, except any that would leave the grid or reach a blocked node.
        for (GridNode& n : graph->nodes()) {
            // A blocked node loses all its links. The loop reads only walkability from the
            // neighbours and changes only this node's links, so the order of the nodes does not
            // matter, and a link written one way stays one way.
            uint8_t bits = n.walkable ? n.connections : 0;
            for (int d = 0; d < 8; ++d) {
                const GridNode* o = graph->GetNode(n.x + GridDirections::dx[d], n.y + GridDirections::dy[d]);
                if (!o || !o->walkable) bits &= static_cast<uint8_t>(~(1u << d));
            }
            n.connections = bits;
        }
        graph->NodesChanged();
    } else {
        // Computed only now because the walkable rows and elevations may come in any order before
        // "end".
        graph->RecalculateConnections();
    }
    return graph;
}

}  // namespace

bool GraphFile::Read(std::string_view text, std::vector<std::unique_ptr<GridGraph>>& out,
                     std::string& error) {
    // The graphs gather in a local list, so a failure in the third graph leaves `out` without the
    // first two as well.
    Reader in(text);
    std::vector<std::unique_ptr<GridGraph>> graphs;
    try {
        std::string_view line;
        if (!in.Next(line) || Words(line).size() != 2 || Words(line)[0] != "gravik-grid-graphs")
            throw Failure{in.lineNo(), Format("not a graph file (the first line should be \"{0}\")", Header)};
        if (Words(line)[1] != "1")
            throw Failure{in.lineNo(),
                          Format("unsupported graph file version {0}", TextExcerpt(Words(line)[1]))};
        // A file with nothing after the header is valid and gives an empty list.
        while (in.Next(line)) {
            const auto w = Words(line);
            if (w[0] != "graph" || w.size() > 2)
                throw Failure{in.lineNo(),
                              Format("expected \"graph <name>\", found \"{0}\"", TextExcerpt(line))};
            // The name is optional, and a single word when given.
            graphs.push_back(ReadGraph(in, w.size() == 2 ? w[1] : std::string_view("Grid Graph")));
        }
    } catch (const Failure& f) {
        error = Format("line {0}: {1}", f.line, f.what);
        return false;
    }
    // Replaces whatever `out` held; `error` is not touched on success.
    out = std::move(graphs);
    return true;
}

std::string GraphFile::Write(const std::vector<std::unique_ptr<GridGraph>>& graphs) {
    std::ostringstream out;
    out << Header << "\n";
    for (const auto& g : graphs) {
        GridGraph scratch;  // what the links would be if computed: written only when they differ
        scratch.center = g->center;
        scratch.SetDimensions(g->width(), g->depth(), g->nodeSize());
        // Blanks would split the name into several words, which Read refuses, so "my map" is
        // written as "my_map" and comes back under that name.
        std::string name = g->name;
        for (char& c : name)
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
        out << "graph " << name << "\n";
        out << "center " << Format("{0} {1} {2}", g->center.x, g->center.y, g->center.z) << "\n";
        out << "scan " << g->obstacleLayers << " " << Format("{0}", g->collisionDiameter) << " "
            << g->initialPenalty << "\n";
        out << "size " << g->width() << " " << g->depth() << " " << Format("{0}", g->nodeSize()) << "\n";
        std::string walk, tags, links;
        bool anyTag = false;
        // Every node is copied before any link is computed, since a node's links depend on its
        // neighbours as well.
        for (const GridNode& n : g->nodes()) {
            GridNode& s = scratch.nodes()[n.index];
            s.walkable = n.walkable;
            s.elevation = n.elevation;
            anyTag = anyTag || n.tag != 0;
        }
        bool linksDiffer = false;
        // One differing node is enough to write the block for the whole grid, because Read takes
        // links either all from the file or all from its own computation.
        for (GridNode& s : scratch.nodes()) {
            scratch.RecalculateConnections(s);
            linksDiffer = linksDiffer || s.connections != g->nodes()[s.index].connections;
        }
        out << "walkable\n";
        for (int y = 0; y < g->depth(); ++y) {
            walk.clear();
            for (int x = 0; x < g->width(); ++x) walk += g->GetNode(x, y)->walkable ? '.' : '#';
            out << walk << "\n";
        }
        if (anyTag) {
            out << "tags\n";
            for (int y = 0; y < g->depth(); ++y) {
                tags.clear();
                for (int x = 0; x < g->width(); ++x) tags += Digits[g->GetNode(x, y)->tag & 31];
                out << tags << "\n";
            }
        }
        for (const GridNode& n : g->nodes())
            if (n.elevation != 0) out << "elevation " << n.x << " " << n.y << " " << n.elevation << "\n";
        // Zero may be left out because ReadGraph clears the penalties right after sizing the grid.
        for (const GridNode& n : g->nodes())
            if (n.penalty != 0) out << "penalty " << n.x << " " << n.y << " " << n.penalty << "\n";
        if (linksDiffer) {
            out << "links\n";
            for (int y = 0; y < g->depth(); ++y) {
                links.clear();
                for (int x = 0; x < g->width(); ++x) {
                    // The high half goes first, as ReadGraph expects: 129 is written as "81".
                    const uint8_t c = g->GetNode(x, y)->connections;
                    links += Digits[c >> 4];
                    links += Digits[c & 15];
                }
                out << links << "\n";
            }
        }
        out << "end\n";
    }
    return out.str();
}

}  // namespace engine
