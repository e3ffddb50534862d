#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {

struct Language {
    std::string name;  // "Chinese (Simplified)"
    std::string code;  // "zh-CN"
};

// Translations by term, one column per language, read from CSV: a header row "Term" followed by
// one "Name|code" cell per language, then one row per term. Fields may be quoted ("..." with ""
// for a quote), which lets them hold commas and newlines. A malformed row is reported with its
// line number and skipped; the rest loads. A table holds at most 256 languages (a wider header is
// refused whole) and about a million cells (rows past that are left out, with a log line).
class LanguageSource {
public:
    // `where` names the text in log lines.
    static LanguageSource Parse(std::string_view csv, std::string_view where);
    // A CSV under content/Resources ("Loc/Terms" reads Loc/Terms.csv); empty, with a log line,
    // when the file cannot be read.
    static LanguageSource Load(std::string_view resourcePath);

    const std::vector<Language>& languages() const { return languages_; }
    // The translation of a term into a language column; none when either is missing or the cell
    // is empty.
    std::optional<std::string> Find(std::string_view term, size_t language) const;
    size_t termCount() const { return terms_.size(); }
    bool HasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }
    // Rows skipped as malformed, by line number.
    const std::vector<int>& malformedLines() const { return malformed_; }

private:
    std::vector<Language> languages_;
    std::map<std::string, std::vector<std::string>, std::less<>> terms_;
    std::vector<int> malformed_;
};

// The game's current language and its translations (process-wide). Simplified Chinese is the
// language chosen when sources are added and nothing was chosen, else the first language found.
class Localization {
public:
    static void AddSource(LanguageSource source);
    static void ClearSources();

    // The languages of every source, without repeats, in the order first seen.
    static std::vector<Language> Languages();
    static const std::string& currentLanguage();
    static const std::string& currentLanguageCode();
    // By name or code; false, with a log line, for an unknown one. Sends languageChanged and
    // re-localizes every live LocalizedText when the language changes.
    static bool SetCurrentLanguage(std::string_view nameOrCode);
    // By name or code; codes compare without their region ("zh-TW" finds "zh-CN").
    static bool HasLanguage(std::string_view nameOrCode);

    // The term in the current language; `fallback` when the term or its translation is missing.
    static std::string Translate(std::string_view term, std::string_view fallback);
    // The term itself when missing.
    static std::string Translate(std::string_view term) { return Translate(term, term); }
    static std::optional<std::string> TryTranslate(std::string_view term);
    // In the named language (by name or code, as SetCurrentLanguage finds it) rather than the
    // current one; none also for a language no source has.
    static std::optional<std::string> TryTranslate(std::string_view term, std::string_view language);
    // Some source has a row for the term, translated or not.
    static bool HasTerm(std::string_view term);

    // The font file drawn for a language (by code); empty returns to the default font.
    static void SetFontForLanguage(std::string code, std::string fontFile);

    static void LocalizeAll();
    static Event<>& languageChanged();

private:
    static std::optional<Language> Resolve(std::string_view nameOrCode);
};

// Keeps the Text on its object showing a term's translation, again whenever the language changes.
// The translation's "{0}", "{1}", ... take the arguments. A term no source translates into the
// current language shows the fallback, else the term itself, and is logged once per term and
// language.
class LocalizedText : public Behaviour {
public:
    std::string term;
    std::string fallback;
    std::vector<std::string> arguments;

    void SetTerm(std::string newTerm, std::vector<std::string> newArguments = {});
    void Localize();

    void OnEnable() override { Localize(); }
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
