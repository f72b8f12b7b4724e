/*
 * Turns a recorded run into text and back. ToText builds the body line by line, then adds an end
 * line with the frame count and a hash of the body. Parse checks the opening words and that hash
 * before it reads the lines in order. The order carries meaning: entries belong to the next frame
 * line after them, or to the end of the run. The small helpers fix how numbers and words are
 * spelled, so both directions must change together.
 */
#include "app/Recording.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifndef MAGICSHOP_VERSION
// The fallback is a single word, so the version line still has the two words Parse requires.
#define MAGICSHOP_VERSION "unknown"
#endif

namespace magicshop::app {
namespace {

constexpr const char* kMagic = "magicshop-recording 1";
// Also the highest kind number Parse accepts, so a kind numbered above it would be refused.
constexpr long long kWheel = static_cast<long long>(engine::InputEvent::Kind::Wheel);

// %a writes the exact binary value, for example 0.5 as 0x1p-1, where a rounded decimal could come
// back slightly different.
std::string Hex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// The whole word must be a number: "1.5x" stops at the x and fails, though `out` has already been
// set to 1.5.
bool ReadHex(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

bool ReadInt(const std::string& word, long long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(word.c_str(), &end, 10);
    return end == word.c_str() + word.size();
}

// Gives the line without its newline, which ToText adds. Parse picks the words by position, so
// their order is part of the format.
std::string EntryLine(const Recording::Entry& e) {
    switch (e.kind) {
        case Recording::Entry::Kind::Pause:
            return "pause";
        case Recording::Entry::Kind::Resume:
            return "resume";
        case Recording::Entry::Kind::Input:
            break;
    }
    const engine::InputEvent& i = e.input;
    std::string text = "input " + std::to_string(static_cast<int>(i.kind)) + " " + std::to_string(i.pointerId) + " " +
                       Hex(i.position.x) + " " + Hex(i.position.y) + " " +
                       std::to_string(static_cast<int>(i.pointerKind)) + " " + std::to_string(static_cast<int>(i.key));
    // Only a wheel's turn carries its amount, so recordings without one read as before.
    if (i.kind == engine::InputEvent::Kind::Wheel) text += " " + Hex(i.notches);
    return text;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

std::uint64_t HashText(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken unsigned: a negative char would widen with its high bits set and change
    // the hash. The product wraps modulo 2^64.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

const char* ProgramVersion() {
    return MAGICSHOP_VERSION;
}

std::string Recording::ToText() const {
    std::string body;
    auto line = [&](const std::string& l) { body += l + "\n"; };
    line(kMagic);
    // The version must hold no spaces, since Parse accepts exactly one word after the key.
    line("version " + version);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, levelHash);
    line(std::string("level ") + hash);
    line("seed " + std::to_string(seed));
    line(std::string("platform ") + (mobile ? "mobile" : "desktop"));
    line("screen " + std::to_string(width) + " " + std::to_string(height));
    line("local-time " + localTime);
    for (const Frame& f : frames) {
        for (const Entry& e : f.before) line(EntryLine(e));
        line("frame " + Hex(f.time) + " " + Hex(f.stick.direction.x) + " " + Hex(f.stick.direction.y) + " " +
             (f.stick.pressed ? "1" : "0"));
    }
    for (const Entry& e : after) line(EntryLine(e));
    char check[32];
    std::snprintf(check, sizeof check, "%016" PRIx64, HashText(body));
    return body + "end " + std::to_string(frames.size()) + " " + check + "\n";
}

// On success `out` holds the whole run. A failure while reading the lines leaves it partly filled,
// so use it only when this returns true.
bool Recording::Parse(const std::string& text, const std::string& name, Recording& out, std::string& error) {
    out = Recording{};
    const std::string damaged = "the recording " + name + " is damaged";
    const size_t endAt = text.rfind("\nend ");
    if (text.rfind(kMagic, 0) != 0) {
        error = name + " is not a magicshop recording";
        return false;
    }
    if (endAt == std::string::npos) {
        error = damaged + " (it has no end line: cut short?)";
        return false;
    }
    // Keeps the newline before "end", because ToText hashed the body with it.
    const std::string body = text.substr(0, endAt + 1);
    const std::vector<std::string> end = Words(text.substr(endAt + 1));
    long long count = 0;
    char check[32];
    std::snprintf(check, sizeof check, "%016" PRIx64, HashText(body));
    // The hash is compared as text, so it must have the same 16 padded, lower-case digits that
    // ToText writes.
    if (end.size() != 3 || !ReadInt(end[1], count) || end[2] != check) {
        error = damaged + " (its check does not match its content)";
        return false;
    }
    std::istringstream in(body);
    std::string lineText;
    // Entries read since the last frame line, waiting for their owner.
    std::vector<Entry> pending;
    int number = 0;
    while (std::getline(in, lineText)) {
        ++number;
        if (number == 1) continue;
        const std::vector<std::string> w = Words(lineText);
        const auto bad = [&] {
            error = damaged + " (line " + std::to_string(number) + ")";
            return false;
        };
        if (w.empty()) return bad();
        const std::string& key = w[0];
        long long a = 0, b = 0, c = 0, d = 0;
        if (key == "version" && w.size() == 2) {
            out.version = w[1];
        } else if (key == "level" && w.size() == 2) {
            char* stop = nullptr;
            out.levelHash = std::strtoull(w[1].c_str(), &stop, 16);
        } else if (key == "seed" && w.size() == 2) {
            char* stop = nullptr;
            out.seed = std::strtoull(w[1].c_str(), &stop, 10);
            if (stop != w[1].c_str() + w[1].size()) return bad();
        } else if (key == "platform" && w.size() == 2) {
            out.mobile = w[1] == "mobile";
        } else if (key == "screen" && w.size() == 3 && ReadInt(w[1], a) && ReadInt(w[2], b)) {
            out.width = static_cast<int>(a);
            out.height = static_cast<int>(b);
        } else if (key == "local-time") {
            // Cut from the raw line, since the date and time have a space between them that Words
            // would split at; "local-time " is 11 characters long.
            out.localTime = lineText.size() > 11 ? lineText.substr(11) : "";
        } else if (key == "pause" || key == "resume") {
            Entry e;
            e.kind = key == "pause" ? Entry::Kind::Pause : Entry::Kind::Resume;
            pending.push_back(e);
        } else if (key == "input" && w.size() >= 7 && ReadInt(w[1], a) && ReadInt(w[2], b) && ReadInt(w[5], c) &&
                   ReadInt(w[6], d) && a >= 0 && a <= kWheel && w.size() == (a == kWheel ? 8u : 7u) && c >= 0 &&
                   c <= 1 && d >= 0 && d <= 7) {
            // The condition has bounded the kind, pointer kind and key, so the enum casts below
            // get only numbers in those ranges. A key above 7 needs that bound raised.
            Entry e;
            double x = 0, y = 0, notches = 0;
            if (!ReadHex(w[3], x) || !ReadHex(w[4], y)) return bad();
            if (a == kWheel && !ReadHex(w[7], notches)) return bad();
            e.input.notches = static_cast<float>(notches);
            e.input.kind = static_cast<engine::InputEvent::Kind>(a);
            e.input.pointerId = static_cast<int>(b);
            e.input.position = {static_cast<float>(x), static_cast<float>(y)};
            e.input.pointerKind = static_cast<engine::PointerKind>(c);
            e.input.key = static_cast<engine::Key>(d);
            pending.push_back(e);
        } else if (key == "frame" && w.size() == 5) {
            Frame f;
            double x = 0, y = 0;
            if (!ReadHex(w[1], f.time) || !ReadHex(w[2], x) || !ReadHex(w[3], y) || (w[4] != "0" && w[4] != "1"))
                return bad();
            f.stick = {{static_cast<float>(x), static_cast<float>(y)}, w[4] == "1"};
            // Swapping with the new frame's empty list also clears `pending` for the next frame.
            f.before.swap(pending);
            out.frames.push_back(std::move(f));
        } else {
            return bad();
        }
    }
    // What is left has no frame after it: with pause, frame, pause, the first goes to the frame's
    // `before` and the second here.
    out.after.swap(pending);
    // The hash does not cover the end line, so its count is checked separately.
    if (static_cast<long long>(out.frames.size()) != count) {
        error = damaged + " (it holds " + std::to_string(out.frames.size()) + " frames, its end line says " +
                std::to_string(count) + ")";
        return false;
    }
    return true;
}

}  // namespace magicshop::app
