/*
 * Holds the keyboard as one macro list that is expanded more than once: here into the enum, and in
 * KeyCode.cpp into the table behind the identifier, label and parse functions. A key added as one
 * row therefore appears in all of them at once, and GRAVIK_KEYS has to stay defined after this
 * header. Printable keys carry the ASCII code of their unshifted character, letters in lower case
 * (A is 97), which lets SdlInput.cpp cast a key symbol straight to KeyCode. That file also counts
 * upward from F1 and Keypad1, so those two runs must stay consecutive.
 */
#pragma once
#include <optional>
#include <string_view>

#include "engine/base/Enum.h"

namespace engine {

// Keyboard keys by what they type or where they sit. The numbers are the keys' element ids on
// the keyboard controller, so they are what bindings and saved files refer to; keep them stable.
// KEY(identifier, label shown to the player, element id)
#define GRAVIK_KEYS(KEY)                    \
    KEY(Backspace, "Backspace", 8)          \
    KEY(Tab, "Tab", 9)                      \
    KEY(Return, "Enter", 13)                \
    KEY(Escape, "Escape", 27)               \
    KEY(Space, "Space", 32)                 \
    KEY(Quote, "'", 39)                     \
    KEY(Comma, ",", 44)                     \
    KEY(Minus, "-", 45)                     \
    KEY(Period, ".", 46)                    \
    KEY(Slash, "/", 47)                     \
    KEY(Alpha0, "0", 48)                    \
    KEY(Alpha1, "1", 49)                    \
    KEY(Alpha2, "2", 50)                    \
    KEY(Alpha3, "3", 51)                    \
    KEY(Alpha4, "4", 52)                    \
    KEY(Alpha5, "5", 53)                    \
    KEY(Alpha6, "6", 54)                    \
    KEY(Alpha7, "7", 55)                    \
    KEY(Alpha8, "8", 56)                    \
    KEY(Alpha9, "9", 57)                    \
    KEY(Semicolon, ";", 59)                 \
    KEY(Equals, "=", 61)                    \
    KEY(LeftBracket, "[", 91)               \
    KEY(Backslash, "\\", 92)                \
    KEY(RightBracket, "]", 93)              \
    KEY(BackQuote, "`", 96)                 \
    KEY(A, "A", 97)                         \
    KEY(B, "B", 98)                         \
    KEY(C, "C", 99)                         \
    KEY(D, "D", 100)                        \
    KEY(E, "E", 101)                        \
    KEY(F, "F", 102)                        \
    KEY(G, "G", 103)                        \
    KEY(H, "H", 104)                        \
    KEY(I, "I", 105)                        \
    KEY(J, "J", 106)                        \
    KEY(K, "K", 107)                        \
    KEY(L, "L", 108)                        \
    KEY(M, "M", 109)                        \
    KEY(N, "N", 110)                        \
    KEY(O, "O", 111)                        \
    KEY(P, "P", 112)                        \
    KEY(Q, "Q", 113)                        \
    KEY(R, "R", 114)                        \
    KEY(S, "S", 115)                        \
    KEY(T, "T", 116)                        \
    KEY(U, "U", 117)                        \
    KEY(V, "V", 118)                        \
    KEY(W, "W", 119)                        \
    KEY(X, "X", 120)                        \
    KEY(Y, "Y", 121)                        \
    KEY(Z, "Z", 122)                        \
    KEY(Delete, "Delete", 127)              \
    KEY(UpArrow, "Up Arrow", 200)           \
    KEY(DownArrow, "Down Arrow", 201)       \
    KEY(LeftArrow, "Left Arrow", 202)       \
    KEY(RightArrow, "Right Arrow", 203)     \
    KEY(Insert, "Insert", 204)              \
    KEY(Home, "Home", 205)                  \
    KEY(End, "End", 206)                    \
    KEY(PageUp, "Page Up", 207)             \
    KEY(PageDown, "Page Down", 208)         \
    KEY(F1, "F1", 211)                      \
    KEY(F2, "F2", 212)                      \
    KEY(F3, "F3", 213)                      \
    KEY(F4, "F4", 214)                      \
    KEY(F5, "F5", 215)                      \
    KEY(F6, "F6", 216)                      \
    KEY(F7, "F7", 217)                      \
    KEY(F8, "F8", 218)                      \
    KEY(F9, "F9", 219)                      \
    KEY(F10, "F10", 220)                    \
    KEY(F11, "F11", 221)                    \
    KEY(F12, "F12", 222)                    \
    KEY(Keypad0, "Keypad 0", 230)           \
    KEY(Keypad1, "Keypad 1", 231)           \
    KEY(Keypad2, "Keypad 2", 232)           \
    KEY(Keypad3, "Keypad 3", 233)           \
    KEY(Keypad4, "Keypad 4", 234)           \
    KEY(Keypad5, "Keypad 5", 235)           \
    KEY(Keypad6, "Keypad 6", 236)           \
    KEY(Keypad7, "Keypad 7", 237)           \
    KEY(Keypad8, "Keypad 8", 238)           \
    KEY(Keypad9, "Keypad 9", 239)           \
    KEY(KeypadEnter, "Keypad Enter", 240)   \
    KEY(LeftShift, "Left Shift", 250)       \
    KEY(RightShift, "Right Shift", 251)     \
    KEY(LeftControl, "Left Control", 252)   \
    KEY(RightControl, "Right Control", 253) \
    KEY(LeftAlt, "Left Alt", 254)           \
    KEY(RightAlt, "Right Alt", 255)

// Turns a row into an enum entry and drops the label: KEY(Tab, "Tab", 9) becomes ", (Tab, 9)". The
// comma leads instead of trailing because every row follows an entry that is already there, (None,
// 0) or the row before it, so the finished list has no dangling comma at its end.
#define GRAVIK_KEY_ENUM_ENTRY(id, label, value) , (id, value)
// None is written here and not in the list, so it has a value but no table row. KeyIdentifier and
// KeyLabel reach "None" by failing to find it, ParseKey never returns it, and the SDL translation
// uses it for symbols without a key. No row may therefore take the number 0. Two rows must not
// share a number either: the lookup by key stops at the first match, so the second row's
// identifier and label would never be shown.
GRAVIK_ENUM(KeyCode, int, (None, 0)GRAVIK_KEYS(GRAVIK_KEY_ENUM_ENTRY));
#undef GRAVIK_KEY_ENUM_ENTRY

// "LeftControl" for KeyCode::LeftControl; "None" for a value outside the table.
std::string_view KeyIdentifier(KeyCode key);
// What a label shows: "Left Control", "Space", "A".
std::string_view KeyLabel(KeyCode key);
// The key of an identifier, ignoring case.
std::optional<KeyCode> ParseKey(std::string_view identifier);

// Identifiers of keys, elements and actions compare ignoring ASCII case.
bool SameIdentifier(std::string_view a, std::string_view b);

}  // namespace engine
