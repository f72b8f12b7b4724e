#pragma once
#include <string>

namespace magicshop {

// What the build knows about itself, for the header of the on-device log: product and company
// names, the store or installer the app came from, the app version, the build identifier and the
// engine version. The app fills it at start from its build settings; an empty value is written
// as "-". Safe to read and set from any thread.
struct AppIdentity {
    std::string productName = "magicshop";
    std::string companyName;
    std::string installerName;
    std::string version;
    std::string buildGuid;
    std::string engineVersion;

    static AppIdentity Current();
    static void SetCurrent(AppIdentity identity);
};

}  // namespace magicshop
