/*
 * Derives the language lists and lookup maps from one table of rows, each holding a language's
 * name, locale and native name. Column takes one field of every row for a list, and Pairs takes
 * two for a map, so a new row reaches all of those together. The locale list, the offered
 * languages and the system language table are written out by hand and need their own edits. Each
 * table is built on first use and then shared by reference.
 */
#include "services/loc/LanguageConsts.h"

#include <array>

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

namespace {

using L = LanguageConsts;
using Map = std::map<std::string, std::string, std::less<>>;

// Points at the string constants of LanguageConsts, which live as long as the program.
struct Row {
    const char* name;
    const char* locale;
    const char* native;
};

// In the order of the Langauge values.
constexpr std::array<Row, 11> kRows = {{
    {L::English, L::EnglishLocale, L::EnglishNative},
    {L::BrazilianPortuguese, L::BrazilianPortugueseLocale, L::BrazilianPortugueseNative},
    {L::French, L::FrenchLocale, L::FrenchNative},
    {L::German, L::GermanLocale, L::GermanNative},
    {L::Italian, L::ItalianLocale, L::ItalianNative},
    {L::SimplifiedChinese, L::SimplifiedChineseLocale, L::SimplifiedChineseNative},
    {L::Spanish, L::SpanishLocale, L::SpanishNative},
    {L::StupifiedChinese, L::StupifiedChineseLocale, L::StupifiedChineseNative},
    {L::TraditionalChinese, L::TraditionalChineseLocale, L::TraditionalChineseNative},
    {L::Polish, L::PolishLocale, L::PolishNative},
    {L::Russian, L::RussianLocale, L::RussianNative},
}};

// Keeps the row order, so an entry's index equals its Langauge value.
template <typename F>
std::vector<std::string> Column(F field) {
    std::vector<std::string> out;
    for (const Row& row : kRows) out.emplace_back(field(row));
    return out;
}

// A repeated key would keep its first row and drop the later one without notice, so names, locales
// and native names must each stay unique.
template <typename K, typename V>
Map Pairs(K key, V value) {
    Map out;
    for (const Row& row : kRows) out.emplace(key(row), value(row));
    return out;
}

constexpr auto kName = [](const Row& r) { return r.name; };
constexpr auto kLocale = [](const Row& r) { return r.locale; };
constexpr auto kNative = [](const Row& r) { return r.native; };

}  // namespace

const std::vector<std::string>& LanguageConsts::Languages() {
    static const std::vector<std::string> table = Column(kName);
    return table;
}

// Not made with Column, because the order differs from the rows: index 7 is "zh-TW" here but
// "Chinese" in Languages().
const std::vector<std::string>& LanguageConsts::Locales() {
    static const std::vector<std::string> table = {EnglishLocale,          BrazilianPortugueseLocale,
                                                   FrenchLocale,           GermanLocale,
                                                   ItalianLocale,          SimplifiedChineseLocale,
                                                   SpanishLocale,          TraditionalChineseLocale,
                                                   StupifiedChineseLocale, PolishLocale,
                                                   RussianLocale};
    return table;
}

const std::vector<std::string>& LanguageConsts::LanguagesNative() {
    static const std::vector<std::string> table = Column(kNative);
    return table;
}

// Holds native names, so NativeToLanguage turns an entry into the language name.
const std::vector<std::string>& LanguageConsts::EnabledLanguagesNative() {
    static const std::vector<std::string> table = {SimplifiedChineseNative, StupifiedChineseNative};
    return table;
}

const Map& LanguageConsts::LanguageToLocale() {
    static const Map map = Pairs(kName, kLocale);
    return map;
}

const Map& LanguageConsts::LocaleToLanguage() {
    static const Map map = Pairs(kLocale, kName);
    return map;
}

const Map& LanguageConsts::LanguageToNative() {
    static const Map map = Pairs(kName, kNative);
    return map;
}

const Map& LanguageConsts::NativeToLanguage() {
    static const Map map = Pairs(kNative, kName);
    return map;
}

// The keys are system language names, not the names used in the rows: "Portuguese" gives "pt-BR",
// though the row is called "Brazilian Portuguese".
std::string LanguageConsts::SystemLanguageToLocale(std::string_view systemLanguage) {
    static const Map known = {
        {"English", EnglishLocale},
        {"Portuguese", BrazilianPortugueseLocale},
        {"French", FrenchLocale},
        {"German", GermanLocale},
        {"Italian", ItalianLocale},
        {"Spanish", SpanishLocale},
        {"Chinese", SimplifiedChineseLocale},
        {"ChineseSimplified", SimplifiedChineseLocale},
        {"ChineseTraditional", SimplifiedChineseLocale},
        {"Polish", PolishLocale},
        {"Russian", RussianLocale},
    };
    // The map's std::less<> lets the string_view be looked up without making a string. The match
    // is exact, case included, so "english" is not found and reaches "en" only through the
    // fallback.
    const auto found = known.find(systemLanguage);
    return found == known.end() ? EnglishLocale : found->second;
}

}  // namespace Gravik

// Registers the enum with its values, under a name that includes the enclosing struct.
GRAVIK_REFLECT(LanguageConsts::Langauge, "LanguageConsts.Langauge") {
    type.Values();
}
