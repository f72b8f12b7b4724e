#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "services/analytics/AnalyticsWrapper.h"

namespace magicshop {

// Puts the analytics wrapper into the registry when the scene is loaded and starts resolving the
// platform's dependencies, so that the readiness announcement can come while the level starts.
// Every frame it lets the wrapper send the events kept until the platform was ready, on the main
// thread (the announcement itself comes on the platform's thread).
class Analytics : public engine::Component {
public:
    Analytics() : analyticsWrapper_(std::make_shared<magicshop::AnalyticsWrapper>()) {
        RequestFrameCalls(kUpdate);
    }

    const std::shared_ptr<magicshop::AnalyticsWrapper>& AnalyticsWrapper() const { return analyticsWrapper_; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<magicshop::AnalyticsWrapper> analyticsWrapper_;
};

}  // namespace magicshop
