// The Java side's answers on arbitrary text: every callback that parses an answer, the price
// answer, a delivered product id and the remote-variable file. None may crash, and the remote
// variables keep their safety rules: the score picture stays inside the writable directory and
// a link action is always an http or https link.
#include <cstdlib>

#include "FuzzSupport.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "data/Inventory.h"
#include "host/RecordingHostBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    static host::RecordingHostBridge host;
    host::setCurrent(&host);
    std::string text(reinterpret_cast<const char*>(data), size);

    HostCallbacks::setFBInAppFriendData(text);
    HostCallbacks::setFBAllFriendData(text);
    HostCallbacks::setGPlusInAppFriendData(text);
    HostCallbacks::setGPlusAllFriendData(text);
    HostCallbacks::setFbRequestData(text);
    HostCallbacks::setQevUserData(text);
    HostCallbacks::setFbUserData(text);
    Purchases::passMoneyValuesForSkus(text);
    Inventory::reset();
    Purchases::onConsumed(text);

    const std::string writable = engine::FileUtils::getWritablePath();
    engine::FileUtils::writeFileAtomically(writable + "/LeanplumVairables.json", text);
    LeanPlumVariable::LeanplumVariablesCallback();
    const std::string& picture = LeanPlumVariable::ExternalPath;
    bool inside =
        picture == writable || picture.compare(0, writable.size() + 1, writable + "/") == 0;
    if (LeanPlumVariable::ExternalPath != "yo mama is so Fat!" &&
        (!inside || picture.find("/../") != std::string::npos)) {
        std::abort();
    }
    const std::string& action = LeanPlumVariable::ctaAction;
    if (action.find("link") != std::string::npos &&
        !LeanPlumVariable::isWebLink(action.size() > 5 ? action.substr(5) : std::string())) {
        std::abort();
    }

    HostCallbacks::clearStores();
    host.clear();
    return 0;
}
