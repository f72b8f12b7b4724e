#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "core/debug/AppIdentity.h"
#include "engine/base/Log.h"

namespace magicshop {

// The text forms of the on-device log.

// The device's local date and time now.
std::tm LocalNow();

// "month/day/year hours:minutes:seconds": two digits each, a four-digit year, 24-hour clock
// ("03/07/2025 14:05:09").
std::string FormatLogTime(const std::tm& time);

// One message as the log file holds it: a line break, the time, `space`, the level's name, a line
// break, the text, a line break, the stack trace and a line break.
void AppendLogEntry(std::string& buffer, const std::tm& time, const engine::LogMessage& message,
                    std::string_view space);

// The line that opens the log of a run: who the app is and when the run began, as
// "Product=<name> Company=<name> Installer=<name> Version=<v> Build=<id> Engine=<v> Date=<time>"
// with `space` between the items.
std::string FormatLogHeader(const AppIdentity& identity, const std::tm& time, std::string_view space);

}  // namespace magicshop
