#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/reflect/TypeInfo.h"

namespace Gravik {

// Declarations for the scene editor's inspector. The running game never reads them; they are kept
// so content tools can describe fields the way the editor does.

// A text field drawn as a choice of the values of an enum.
struct FlagStringAttribute {
    explicit FlagStringAttribute(const engine::TypeInfo* flagType) : FlagType(flagType) {}
    const engine::TypeInfo* FlagType;
};

// A text field that holds a tag.
struct TagAttribute {};

// An integer shown as binary digits: a fixed count, or the name of the property holding it.
struct DisplayAsBinaryAttribute {
    explicit DisplayAsBinaryAttribute(std::string numValuesProperty)
        : NumValuesProperty(std::move(numValuesProperty)) {}
    explicit DisplayAsBinaryAttribute(int numValues) : NumValues(numValues) {}
    std::string NumValuesProperty;
    int NumValues = 0;
};

struct CommentAttribute {
    explicit CommentAttribute(std::string text) : text(std::move(text)) {}
    std::string text;
};

struct GlobalSelectionBaseAttribute {};

struct TextStyle {
    bool bold = false;
    int fontSize = 0;
    engine::Color textColor;
};

// The inspector's header styles, made on first use.
struct CustomStyles {
    static const TextStyle& Header() {
        static const TextStyle style{true, 14, engine::Color::black()};
        return style;
    }
    static const TextStyle& Subheader() {
        static const TextStyle style{true, 11, engine::Color::black()};
        return style;
    }
};

}  // namespace Gravik
