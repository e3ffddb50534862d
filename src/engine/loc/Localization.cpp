/*
 * Reads CSV tables into per-language translations and keeps on-screen texts in the current
 * language. Parse turns a table into a LanguageSource, and AddSource appends it to one
 * process-wide State that every lookup reads; sources are asked in the order added, and the first
 * non-empty translation wins. Switching language updates State first, then the font, then the
 * registered LocalizedTexts, and last notifies listeners. A LocalizedText is in that registry from
 * Awake to OnDestroy and pulls its translation from it whenever it localizes.
 */
#include "engine/loc/Localization.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>

#include "engine/assets/Content.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A table holds at most this many languages and this many cells: what it costs stays in
// proportion to the file (rows are never padded to the header's width) and within bounds.
constexpr size_t kMaxLanguages = 256;
constexpr size_t kMaxCells = size_t{1} << 20;

// One CSV record from `pos`, or an error text; `pos` ends after the record's line break and
// `lines` counts the line breaks consumed. A record of more than `maxFields` fields stops there.
struct Record {
    std::vector<std::string> fields;
    // Non-empty when the record failed; `fields` then holds only what was read before the failure.
    std::string error;
};

// Walks the text one character at a time, with `quoted` telling whether commas and line breaks are
// plain text. The record a,"b ""c""",d gives the three fields a, b "c" and d.
Record ReadRecord(std::string_view csv, size_t& pos, int& lines, size_t maxFields) {
    Record r;
    std::string field;
    bool quoted = false, wasQuoted = false;
    while (pos < csv.size()) {
        // Tested before each character, so a record of exactly `maxFields` fields passes: its last
        // field is only pushed at the line break, which returns at once.
        if (r.fields.size() >= maxFields) {
            r.error = fmt::format("more than the {} fields of the header", maxFields);
            return r;
        }
        const char c = csv[pos++];
        if (quoted) {
            if (c == '"') {
                // Inside quotes, two quotes in a row stand for one; a single one closes the field.
                if (pos < csv.size() && csv[pos] == '"') {
                    field += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                // Breaks inside a quoted field count too, or the line numbers logged for later
                // rows would be too low.
                if (c == '\n') ++lines;
                field += c;
            }
            continue;
        }
        if (c == ',') {
            r.fields.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
        } else if (c == '\n' || c == '\r') {
            // CR LF is one break; without the skip, the LF would be read as an extra blank record.
            if (c == '\r' && pos < csv.size() && csv[pos] == '\n') ++pos;
            ++lines;
            r.fields.push_back(std::move(field));
            return r;
        } else if (c == '"') {
            if (!field.empty() || wasQuoted) {
                r.error = "a quote inside an unquoted field";
                return r;
            }
            // `wasQuoted` outlives the closing quote until the next comma, so the x in "a"x is
            // refused instead of being joined to the field.
            quoted = wasQuoted = true;
        } else if (wasQuoted) {
            r.error = "text after a closing quote";
            return r;
        } else {
            field += c;
        }
    }
    if (quoted) {
        r.error = "a quoted field is never closed";
        return r;
    }
    // The text may end without a line break; the last field still counts.
    r.fields.push_back(std::move(field));
    return r;
}

// The start of the line after the one `from` lies on.
size_t NextLine(std::string_view csv, size_t from) {
    // Without a further line break this gives the end of the text, which ends the loop in Parse.
    const size_t nl = csv.find('\n', from);
    return nl == std::string_view::npos ? csv.size() : nl + 1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which bytes above 127 are where char is signed;
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "zh-CN" and "zh_cn" give "zh".
std::string BaseCode(std::string_view code) {
    const size_t cut = code.find_first_of("-_");
    return Lower(code.substr(0, cut));
}

struct State {
    std::vector<LanguageSource> sources;
    // An empty code means no language is chosen yet; AddSource relies on that.
    Language current;
    std::map<std::string, std::string> fonts;
    Event<> changed;
    // Not owned: each entry is added in Awake and removed in OnDestroy.
    std::vector<LocalizedText*> live;
    // "<code>\n<term>" of the missing translations already logged.
    std::set<std::string> reportedMissing;
};

State& S() {
    static State s;
    return s;
}

const char* const kDefaultCode = "zh-CN";

}  // namespace

// ---- LanguageSource

LanguageSource LanguageSource::Parse(std::string_view csv, std::string_view where) {
    LanguageSource out;
    // A UTF-8 byte order mark left in place would stand before a quoted first cell, making its
    // quote an error and refusing the whole table.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
    size_t pos = 0;
    int line = 1;
    bool header = true;
    size_t cells = 0;
    while (pos < csv.size()) {
        const size_t start = pos;
        const int startLine = line;
        // The extra field is the term column. A row may be shorter than the header, not longer.
        Record r = ReadRecord(csv, pos, line, header ? kMaxLanguages + 1 : out.languages_.size() + 1);
        if (header && !r.error.empty()) {
            Log::Error(
                fmt::format("LOC: {} line {}: the header {}; a table holds at most {} languages, and "
                            "nothing of this one is read",
                            where, startLine, r.error, kMaxLanguages));
            return {};
        }
        if (header) {
            header = false;
            // Cell 0 titles the term column and is ignored, so language i comes from cell i + 1.
            for (size_t i = 1; i < r.fields.size(); ++i) {
                const std::string& cell = r.fields[i];
                // The last bar splits the cell, so a name may hold bars itself: "A|B|en" gives
                // name "A|B" and code "en". A cell without one serves as both.
                const size_t bar = cell.rfind('|');
                out.languages_.push_back(bar == std::string::npos
                                             ? Language{cell, cell}
                                             : Language{cell.substr(0, bar), cell.substr(bar + 1)});
            }
            continue;
        }
        if (r.error.empty() && r.fields.size() == 1 && r.fields[0].empty()) continue;  // blank line
        // Reached by a row such as ",Hello"; a wholly empty line has already been passed over
        // silently.
        if (r.error.empty() && r.fields[0].empty()) r.error = "the term is empty";
        if (!r.error.empty()) {
            Log::Warning(fmt::format("LOC: {} line {}: {}; the row is skipped", where, startLine, r.error));
            out.malformed_.push_back(startLine);
            // Resume on the next line, so one bad quote cannot swallow the rest.
            pos = NextLine(csv, start);
            line = startLine + 1;
            continue;
        }
        std::string term = std::move(r.fields[0]);
        // With the term gone, a cell's index is its language's index. Empty cells at the end are
        // dropped: under two languages, "hi,Hello," stores just {"Hello"}.
        r.fields.erase(r.fields.begin());
        while (!r.fields.empty() && r.fields.back().empty()) r.fields.pop_back();
        cells += r.fields.size();
        if (cells > kMaxCells) {
            Log::Error(
                fmt::format("LOC: {} line {}: the table holds more than {} cells; the rest is left out",
                            where, startLine, kMaxCells));
            break;
        }
        // A repeated term replaces the earlier row whole; its cells are not merged.
        out.terms_[std::move(term)] = std::move(r.fields);
    }
    return out;
}

LanguageSource LanguageSource::Load(std::string_view resourcePath) {
    const std::optional<std::string> normal = Content::NormalizePath(resourcePath);
    if (!normal) {
        Log::Error(fmt::format("LOC: '{}' is not a resource path", resourcePath));
        return {};
    }
    const std::filesystem::path file = Content::ResourcesFolder() / (*normal + ".csv");
    if (!Content::ResolvesInside(file, Content::ResourcesFolder())) return {};
    // Binary mode hands over the line breaks as stored; ReadRecord deals with both kinds.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("LOC: cannot read {}", Content::Describe(file)));
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), Content::Describe(file));
}

std::optional<std::string> LanguageSource::Find(std::string_view term, size_t language) const {
    auto it = terms_.find(term);
    // Parse drops trailing empty cells, so a valid language index may lie past the row's end. An
    // empty cell further left is stored but also counts as missing.
    if (it == terms_.end() || language >= it->second.size() || it->second[language].empty())
        return std::nullopt;
    return it->second[language];
}

// ---- Localization

void Localization::AddSource(LanguageSource source) {
    S().sources.push_back(std::move(source));
    // Once a language is chosen, a new source neither changes it nor refreshes texts already
    // shown; LocalizeAll does the latter.
    if (!S().current.code.empty()) return;
    const std::optional<Language> pick = Resolve(kDefaultCode);
    const std::vector<Language> all = Languages();
    if (pick)
        SetCurrentLanguage(pick->code);
    else if (!all.empty())
        SetCurrentLanguage(all.front().code);
}

// Registered texts and listeners stay. With the current language emptied, the next AddSource
// chooses again.
void Localization::ClearSources() {
    S().sources.clear();
    S().current = {};
    S().fonts.clear();
    S().reportedMissing.clear();
}

std::vector<Language> Localization::Languages() {
    std::vector<Language> out;
    // Views into the sources' own strings, which do not change during the loop. For a code in
    // several sources, the first one's name is kept.
    std::unordered_set<std::string_view> seen;
    for (const LanguageSource& s : S().sources)
        for (const Language& l : s.languages())
            if (seen.insert(l.code).second) out.push_back(l);
    return out;
}

const std::string& Localization::currentLanguage() {
    return S().current.name;
}
const std::string& Localization::currentLanguageCode() {
    return S().current.code;
}

// Two passes, so that an exact match beats another region listed earlier: with zh-TW before zh-CN,
// "zh-CN" finds zh-CN, while "zh-HK" falls to zh-TW.
std::optional<Language> Localization::Resolve(std::string_view nameOrCode) {
    const std::vector<Language> all = Languages();
    const std::string wanted = Lower(nameOrCode);
    for (const Language& l : all)
        if (Lower(l.code) == wanted || Lower(l.name) == wanted) return l;
    // Same language in another region.
    const std::string base = BaseCode(nameOrCode);
    for (const Language& l : all)
        if (BaseCode(l.code) == base) return l;
    return std::nullopt;
}

bool Localization::HasLanguage(std::string_view nameOrCode) {
    return Resolve(nameOrCode).has_value();
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
    const std::optional<Language> l = Resolve(nameOrCode);
    if (!l) {
        Log::Warning(fmt::format("LOC: no language '{}'; staying with '{}'", nameOrCode, S().current.code));
        return false;
    }
    // Compares the resolved code, so asking for another region that resolves to the current
    // language succeeds without touching font, texts or listeners.
    if (l->code == S().current.code) return true;
    // Must precede LocalizeAll, which looks terms up by the current code. Listeners are called
    // last and find the texts already switched.
    S().current = *l;
    auto font = S().fonts.find(l->code);
    Font::SetFilePath(font == S().fonts.end() ? std::string() : font->second);
    LocalizeAll();
    S().changed.Invoke();
    return true;
}

namespace {
// Column order may differ between sources, so the code is looked up in each. A source with an
// empty cell for the term passes the question on to the next.
std::optional<std::string> TranslateInto(std::string_view term, const std::string& code) {
    for (const LanguageSource& s : S().sources) {
        const std::vector<Language>& langs = s.languages();
        for (size_t i = 0; i < langs.size(); ++i)
            if (langs[i].code == code)
                if (auto t = s.Find(term, i)) return t;
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> Localization::TryTranslate(std::string_view term) {
    return TranslateInto(term, S().current.code);
}

std::optional<std::string> Localization::TryTranslate(std::string_view term, std::string_view language) {
    const std::optional<Language> l = Resolve(language);
    return l ? TranslateInto(term, l->code) : std::nullopt;
}

bool Localization::HasTerm(std::string_view term) {
    for (const LanguageSource& s : S().sources)
        if (s.HasTerm(term)) return true;
    return false;
}

std::string Localization::Translate(std::string_view term, std::string_view fallback) {
    std::optional<std::string> t = TryTranslate(term);
    return t ? std::move(*t) : std::string(fallback);
}

void Localization::SetFontForLanguage(std::string code, std::string fontFile) {
    // Compared before `code` is moved from. The match is exact, without the region fallback of
    // Resolve; a font for another language waits until that one is switched to.
    const bool current = code == S().current.code;
    S().fonts[std::move(code)] = fontFile;
    if (current) Font::SetFilePath(std::move(fontFile));
}

void Localization::LocalizeAll() {
    // Walks a copy, since a text registered during a Localize call could reallocate the list under
    // the loop.
    for (LocalizedText* t : std::vector<LocalizedText*>(S().live)) t->Localize();
}

Event<>& Localization::languageChanged() {
    return S().changed;
}

// ---- LocalizedText

void LocalizedText::Awake() {
    // Tied to Awake rather than OnEnable, so a disabled text follows language changes too.
    S().live.push_back(this);
}
void LocalizedText::OnDestroy() {
    // LocalizeAll calls through these raw pointers, so none may outlive its object.
    std::erase(S().live, this);
}

// Shows the result at once; writing the fields directly changes nothing on screen until the next
// Localize.
void LocalizedText::SetTerm(std::string newTerm, std::vector<std::string> newArguments) {
    term = std::move(newTerm);
    arguments = std::move(newArguments);
    Localize();
}

namespace {

// "{0}", "{1}", ... in order; a placeholder without an argument stays as it is.
std::string FillArguments(std::string text, const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, or an argument that itself contains "{0}"
        // would be replaced forever. "{0}/{1}" with 3 and 10 gives "3/10".
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + arguments[i].size()))
            text.replace(at, placeholder.size(), arguments[i]);
    }
    return text;
}

}  // namespace

void LocalizedText::Localize() {
    Text* text = sceneObject().GetComponent<Text>();
    if (!text) return;
    if (term.empty()) {  // no term yet
        text->SetText(fallback);
        return;
    }
    std::optional<std::string> translation = Localization::TryTranslate(term);
    if (!translation) {
        const std::string& code = Localization::currentLanguageCode();
        // insert reports whether the pair is new, which limits the warning to once per language
        // and term until ClearSources empties the set.
        if (S().reportedMissing.insert(code + '\n' + term).second)
            Log::Warning(Format("LOC: no translation of the term '{0}' into '{1}'; the {2} is shown", term,
                                code, fallback.empty() ? "term" : "fallback"),
                         this);
        translation = fallback.empty() ? term : fallback;
    }
    text->SetText(FillArguments(std::move(*translation), arguments));
}

}  // namespace engine

GRAVIK_REFLECT(engine::LocalizedText, "LocalizedText") {
    type.Base<engine::Behaviour>()
        .Field("term", &engine::LocalizedText::term)
        .Field("fallback", &engine::LocalizedText::fallback)
        .Field("arguments", &engine::LocalizedText::arguments);
}
