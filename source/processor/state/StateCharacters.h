#pragma once

/** The character classes the saved state's text is read with: ASCII only, and the same in
    every locale, unlike <cctype>'s, which follow the one the host has set. */
namespace StateCharacters
{
/** A space, or a control from tab to carriage return. */
constexpr bool isBlank (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

/** The lower-case form of an ASCII capital; any other character as it is. */
constexpr char lowerAscii (char c) noexcept { return (c >= 'A' && c <= 'Z') ? (char) (c - 'A' + 'a') : c; }
} // namespace StateCharacters
