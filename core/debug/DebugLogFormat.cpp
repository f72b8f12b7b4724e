/*
 * Turns clock readings, log messages and the app's identity into the text of the on-device log.
 * Header and entries both get their timestamp from FormatLogTime, using a time the caller passes
 * in; LocalNow alone reads the clock. The functions keep no state between calls.
 */
#include "core/debug/DebugLogFormat.h"

#include <cstdio>

namespace magicshop {

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form: log messages arrive on many threads at once.
    localtime_r(&now, &local);
    return local;
}

std::string FormatLogTime(const std::tm& time) {
    char text[64];
    // std::tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 125 print as 03
    // and 2025.
    int length = std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.tm_mon + 1,
                               time.tm_mday, time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

void AppendLogEntry(std::string& buffer, const std::tm& time, const engine::LogMessage& message,
                    std::string_view space) {
    // With the line break that ends the previous entry, this one leaves a blank line between two
    // entries.
    buffer += '\n';
    buffer += FormatLogTime(time);
    buffer += space;
    buffer += engine::LogLevelName(message.level);
    buffer += '\n';
    buffer += message.text;
    buffer += '\n';
    buffer += message.stackTrace;
    buffer += '\n';
}

namespace {

void AppendItem(std::string& header, std::string_view key, const std::string& value, std::string_view space) {
    // The separator goes before an item, so the header neither starts nor ends with one.
    if (!header.empty()) header += space;
    header += key;
    header += '=';
    header += value.empty() ? std::string_view("-") : std::string_view(value);
}

}  // namespace

std::string FormatLogHeader(const AppIdentity& identity, const std::tm& time, std::string_view space) {
    std::string header;
    AppendItem(header, "Product", identity.productName, space);
    AppendItem(header, "Company", identity.companyName, space);
    AppendItem(header, "Installer", identity.installerName, space);
    AppendItem(header, "Version", identity.version, space);
    AppendItem(header, "Build", identity.buildGuid, space);
    AppendItem(header, "Engine", identity.engineVersion, space);
    AppendItem(header, "Date", FormatLogTime(time), space);
    return header;
}

}  // namespace magicshop
