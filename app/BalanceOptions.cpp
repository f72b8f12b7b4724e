/*
 * Turns the arguments of the balance command into a BalanceOptions, accepting both "--name value"
 * and "--name=value". Each argument is split into name and value first and then checked by the
 * branch for that name, and the first mistake ends the parsing with a message. Options not given
 * keep the value the caller passed in.
 */
#include "app/BalanceOptions.h"

#include <charconv>
#include <cmath>

namespace magicshop::app {
namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12x", " 12" and "+12"
// fail, as does a value too large for the type.
template <typename Number>
bool Parse(const std::string& text, Number& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseBalanceOptions(const std::vector<std::string>& arguments, BalanceOptions& options, std::string& error) {
    bool runsGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        // Splits at the first equals sign, so "--out=a=b" gives the value "a=b".
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (name == "--runs" || name == "--seeds" || name == "--minutes" || name == "--out" ||
                   name == "--jobs" || name == "--level") {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return false;
            }
            value = arguments[++i];
        }
        if (name == "--runs") {
            if (!Parse(value, options.runs) || options.runs < 1 || options.runs > 1000) {
                error = "--runs needs a whole number from 1 to 1000, got \"" + value + "\"";
                return false;
            }
            runsGiven = true;
        } else if (name == "--seeds") {
            const size_t dash = value.find('-');
            std::uint64_t a = 0, b = 0;
            // The order of the tests matters: the subtraction is unsigned and would wrap if b were
            // below a. The range 5-12 passes and gives 8 runs, since both ends count.
            if (dash == std::string::npos || !Parse(value.substr(0, dash), a) || !Parse(value.substr(dash + 1), b) ||
                b < a || b - a >= 1000) {
                error = "--seeds needs a range A-B of at most 1000 seeds with A <= B, got \"" + value + "\"";
                return false;
            }
            options.firstSeed = a;
            if (runsGiven && options.runs != static_cast<int>(b - a + 1)) {
                error = "--runs " + std::to_string(options.runs) + " does not match --seeds " + value;
                return false;
            }
            options.runs = static_cast<int>(b - a + 1);
        } else if (name == "--minutes") {
            // from_chars also reads "inf" and "nan", hence the separate test for a finite number.
            if (!Parse(value, options.minutes) || !std::isfinite(options.minutes) || options.minutes <= 0) {
                error = "--minutes needs game minutes above 0, got \"" + value + "\"";
                return false;
            }
        } else if (name == "--out") {
            // An empty value can come from "--out=" or from an empty argument.
            if (value.empty()) {
                error = "--out needs a directory";
                return false;
            }
            options.out = value;
        } else if (name == "--jobs") {
            // 0 is refused here, although it is the default and means one job per core.
            if (!Parse(value, options.jobs) || options.jobs < 1 || options.jobs > 256) {
                error = "--jobs needs a whole number from 1 to 256, got \"" + value + "\"";
                return false;
            }
        } else if (name == "--level") {
            if (value.empty()) {
                error = "--level needs a level file";
                return false;
            }
            options.level = value;
        } else {
            error = "unknown option " + name + " for balance";
            return false;
        }
    }
    return true;
}

}  // namespace magicshop::app
