/*
 * Turns UTF-8 text into the hex digits of its UTF-16 little-endian units and back, as a fixed
 * mapping without a key. Encode reads code points and writes units; TryDecode checks the digits,
 * rebuilds the units and joins surrogate pairs. Malformed text becomes U+FFFD in either direction,
 * whereas malformed hex fails the whole decode.
 */
#include "core/saveload/BinaryEncryption.h"

#include <cstdint>

#include "core/extensions/ExceptionExtensions.h"

namespace magicshop {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text; malformed, overlong and surrogate sequences read as one
// U+FFFD for their first byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length; a smaller result is overlong, as C0 80 would
    // give 0.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 42 gives
            // U+FFFD, A, B.
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

// Writes one unit as four digits, so 0x20AC becomes "AC20".
void AppendUnit(std::string& out, std::uint16_t unit) {
    // Little-endian: low byte first.
    out += kHexDigits[(unit >> 4) & 0xF];
    out += kHexDigits[unit & 0xF];
    out += kHexDigits[(unit >> 12) & 0xF];
    out += kHexDigits[(unit >> 8) & 0xF];
}

// Lowercase is accepted too, though Encode writes uppercase; -1 marks a character that is not a
// digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; it does not check this itself.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string BinaryEncryption::Encode(std::string_view text) {
    std::string out;
    // An upper bound: one input byte yields at most one unit, which is four digits.
    out.reserve(text.size() * 4);
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        if (cp < 0x10000) {
            AppendUnit(out, static_cast<std::uint16_t>(cp));
        } else {
            // Above 0xFFFF a surrogate pair is needed: 0x1F600 leaves 0xF600, which splits into
            // D83D and DE00.
            cp -= 0x10000;
            AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

bool BinaryEncryption::Decode(std::string_view input, std::string& output) {
    std::string problem;
    if (TryDecode(input, output, problem)) return true;
    ExceptionExtensions::Debug(problem, {}, "magicshop::BinaryEncryption");
    return false;
}

bool BinaryEncryption::TryDecode(std::string_view input, std::string& output, std::string& problem) {
    // A failed call leaves the output empty. The input must not be a view of the output, since it
    // is read after this.
    output.clear();
    if (input.size() % 2 != 0) {
        problem = kOddLength;
        return false;
    }
    const size_t byteCount = input.size() / 2;
    std::string decoded;
    decoded.reserve(byteCount / 2);
    auto byteAt = [&](size_t k, int& value) {
        int high = HexValue(input[2 * k]);
        int low = HexValue(input[2 * k + 1]);
        // With a bad digit this value is meaningless, and the returned false says so.
        value = (high << 4) | low;
        return high >= 0 && low >= 0;
    };
    // All digits are checked before any text is formed, so a bad pair anywhere fails the whole.
    for (size_t k = 0; k < byteCount; ++k) {
        int ignored = 0;
        if (!byteAt(k, ignored)) {
            problem = kNotHex;
            return false;
        }
    }
    auto unitAt = [&](size_t u) {
        int low = 0, high = 0;
        byteAt(2 * u, low);
        byteAt(2 * u + 1, high);
        return static_cast<char32_t>(low | (high << 8));
    };
    const size_t unitCount = byteCount / 2;
    for (size_t u = 0; u < unitCount; ++u) {
        char32_t unit = unitAt(u);
        // A high surrogate in the last unit has no partner to read and falls through to the
        // replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < unitCount) {
            char32_t next = unitAt(u + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(decoded, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                // The low half is already used; without this step it would be read again as a lone
                // surrogate.
                ++u;
                continue;
            }
        }
        AppendUtf8(decoded, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    // Six digits make three bytes: one whole unit, then a leftover byte that becomes a final
    // U+FFFD.
    if (byteCount % 2 != 0) AppendUtf8(decoded, kReplacement);
    output = std::move(decoded);
    return true;
}

}  // namespace magicshop
