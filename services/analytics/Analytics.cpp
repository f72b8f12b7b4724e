/*
 * Registers the wrapper before starting its initialisation; the frame poll lets kept events leave
 * even if no new event follows.
 */
#include "services/analytics/Analytics.h"

#include "core/registry/MC.h"

namespace magicshop {

void Analytics::Awake() {
    MC::Instance()->Add<magicshop::AnalyticsWrapper>(analyticsWrapper_, SetMode::None);
    analyticsWrapper_->Init();
}

void Analytics::Update() {
    if (analyticsWrapper_->HasPending()) analyticsWrapper_->SendPending();
}

}  // namespace magicshop
