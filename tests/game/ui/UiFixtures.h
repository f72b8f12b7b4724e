/*
 * Builds small interface scenes in code for the tests that include it. Constructing a scene clears
 * the shared registry, registers the component types, makes its own scene active and, on request,
 * adds a player record. Helper methods then hang labels, wallets and request tabs under a parent,
 * and the free functions read back what a test needs: whether an object is shown and what its
 * label says.
 */
#pragma once
// Scenes for the interface tests: the registry with a player record, labels with their texts,
// wallets and request bubbles built in code.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/ui/RequiredResourcePopUpTab.h"
#include "game/ui/ResourceWallet.h"
#include "game/ui/UiComponents.h"
#include "kit/resources/ResourceType.h"

namespace magicshop::ui_test {

inline std::vector<ResourceType> Kinds(std::initializer_list<const char*> names) {
    std::vector<ResourceType> kinds;
    for (const char* name : names) kinds.emplace_back(name);
    return kinds;
}

class UiScene {
public:
    // `withPlayer`: the player record is registered, as the start sequence does before the HUD.
    explicit UiScene(bool withPlayer = true) {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        RegisterUiComponents();
        harness.GetScene().MakeActive();
        if (withPlayer) {
            playerDB = std::make_shared<PlayerDB>();
            MC::Instance()->Add<PlayerDB>(playerDB, SetMode::Force);
        }
    }
    ~UiScene() { MC::RemoveInstance(); }

    engine::Scene& GetScene() { return harness.GetScene(); }
    void Step() { harness.Step(); }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        // A null parent puts the object at the top level of the scene.
        return GetScene().CreateGameObject(name, parent ? parent->transform() : nullptr);
    }
    engine::Text* Label(engine::GameObject* parent, const std::string& text = "editor text") {
        engine::Text* label = Object("Label", parent)->AddComponent<engine::Text>();
        label->SetText(text);
        return label;
    }

    ResourceWallet* Wallet(engine::GameObject* parent, std::initializer_list<const char*> kinds) {
        ResourceWallet* wallet = Object("Wallet", parent)->AddComponent<ResourceWallet>();
        wallet->bindedResourceTypes = Kinds(kinds);
        // The wallet's object has to exist first, because the label is made as its child. The
        // label starts as "editor text", so a test can tell an untouched label from a written one.
        wallet->walletCount.Reset(Label(&wallet->GetGameObject()));
        return wallet;
    }
    RequiredResourcePopUpTab* Tab(engine::GameObject* parent, std::initializer_list<const char*> kinds) {
        RequiredResourcePopUpTab* tab = Object("Tab", parent)->AddComponent<RequiredResourcePopUpTab>();
        tab->bindedResourceTypes = Kinds(kinds);
        tab->requiredResourcesText.Reset(Label(&tab->GetGameObject()));
        return tab;
    }

    // The destructor body runs before the members are destroyed, so the registry is removed while
    // the scene still stands; then the record's reference goes, and the harness last.
    engine::SceneHarness harness;
    std::shared_ptr<PlayerDB> playerDB;
};

inline bool Shown(const engine::Component& component) {
    return component.GetGameObject().ActiveSelf();
}
inline const std::string& TextOf(const ResourceWallet& wallet) {
    return wallet.walletCount.Peek()->GetText();
}
inline const std::string& TextOf(const RequiredResourcePopUpTab& tab) {
    return tab.requiredResourcesText.Peek()->GetText();
}

}  // namespace magicshop::ui_test
