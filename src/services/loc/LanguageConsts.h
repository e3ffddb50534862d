#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"

namespace Gravik {

// The languages the game knows: names, locale codes and native names, and the ones it offers. The
// tables are in the order of the language list, except Locales, whose order differs: never pair
// two lists by index, use the maps.
struct LanguageConsts {
    GRAVIK_NESTED_ENUM(Langauge, int32_t, (English, 0), (BrazilianPortuguese, 1), (French, 2), (German, 3),
                       (Italian, 4), (SimplifiedChinese, 5), (Spanish, 6), (Chinese, 7),
                       (TraditionalChinese, 8), (Polish, 9), (Russian, 10));

    static constexpr const char* English = "English";
    static constexpr const char* EnglishLocale = "en";
    static constexpr const char* EnglishNative = "English";
    static constexpr const char* BrazilianPortuguese = "Brazilian Portuguese";
    static constexpr const char* BrazilianPortugueseLocale = "pt-BR";
    static constexpr const char* BrazilianPortugueseNative = "Portugues do Brasil";
    static constexpr const char* French = "French";
    static constexpr const char* FrenchLocale = "fr";
    static constexpr const char* FrenchNative = "Français";
    static constexpr const char* German = "German";
    static constexpr const char* GermanLocale = "de";
    static constexpr const char* GermanNative = "Deutsch";
    static constexpr const char* Italian = "Italian";
    static constexpr const char* ItalianLocale = "it";
    static constexpr const char* ItalianNative = "Italiano";
    static constexpr const char* SimplifiedChinese = "Simplified Chinese";
    static constexpr const char* SimplifiedChineseLocale = "zh-CN";
    static constexpr const char* SimplifiedChineseNative = "简体中文";
    static constexpr const char* Spanish = "Spanish";
    static constexpr const char* SpanishLocale = "es";
    static constexpr const char* SpanishNative = "Español";
    static constexpr const char* StupifiedChinese = "Chinese";
    static constexpr const char* StupifiedChineseLocale = "zh";
    static constexpr const char* StupifiedChineseNative = "沙雕中文";
    static constexpr const char* TraditionalChinese = "Traditional Chinese";
    static constexpr const char* TraditionalChineseLocale = "zh-TW";
    static constexpr const char* TraditionalChineseNative = "繁體中文";
    static constexpr const char* Polish = "Polish";
    static constexpr const char* PolishLocale = "pl";
    static constexpr const char* PolishNative = "Polski";
    static constexpr const char* Russian = "Russian";
    static constexpr const char* RussianLocale = "ru";
    static constexpr const char* RussianNative = "Русский";

    static const std::vector<std::string>& Languages();
    static const std::vector<std::string>& Locales();
    static const std::vector<std::string>& LanguagesNative();
    // The languages offered in the options.
    static const std::vector<std::string>& EnabledLanguagesNative();

    static const std::map<std::string, std::string, std::less<>>& LanguageToLocale();
    static const std::map<std::string, std::string, std::less<>>& LocaleToLanguage();
    static const std::map<std::string, std::string, std::less<>>& LanguageToNative();
    static const std::map<std::string, std::string, std::less<>>& NativeToLanguage();

    // The locale for a system language by its name ("English", "ChineseSimplified"); every language
    // without one of its own gives "en".
    static std::string SystemLanguageToLocale(std::string_view systemLanguage);
};

}  // namespace Gravik
