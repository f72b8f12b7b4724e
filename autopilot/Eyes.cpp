/*
 * Takes a snapshot of the running scene as one Sight value, from which the bot plans. Each part of
 * the scene is searched for by component type, and what is missing leaves its field at the
 * default. Two parts lean on earlier ones: the coin stack takes its amount from the level data
 * found with the player's record, and the counter is searched for only around a coin stack already
 * seen. The shop cards come last, from a walk over the screen canvases.
 */
#include "autopilot/Eyes.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/LocalDB.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/coins/PlayerCoinSenderZone.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/player/InteractZone.h"
#include "game/player/Player.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/player/TrashcanStorageZone.h"
#include "game/production/BuildingZone.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/ChangeStateButtonSubscriber.h"
#include "game/ui/ShopOpenerTriggerListener.h"
#include "game/upgrades/UpgradeShopLogic.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/BaseStorageZone.h"

namespace magicshop::autopilot {
namespace {

// Both tests matter: an enabled component may sit on an inactive object, and an active object may
// carry a disabled component.
bool Shown(const engine::Component& component) {
    return component.Enabled() && component.GetGameObject().ActiveInHierarchy();
}

// What a zone shows: its items' kinds (or, when empty, the kinds it takes), count and room.
SeenStock StockOf(const engine::Component& place, ResourcesZone& zone) {
    // Identity and position come from the interaction zone, where the player has to go, while
    // count and capacity come from the storage behind it.
    SeenStock stock;
    stock.id = place.GetGameObject().InstanceId();
    stock.position = place.GetTransform().Position();
    stock.count = zone.ObjectsCount();
    stock.capacity = zone.Capacity();
    if (auto items = zone.ContainedObjects()) {
        for (const auto& item : *items) {
            IBaseResource* resource = item.Get();
            // Empty references are skipped here but may still be part of the count taken above, so
            // kinds need not account for every object counted.
            if (resource == nullptr) continue;
            const std::string& kind = resource->Type().Value();
            if (std::find(stock.kinds.begin(), stock.kinds.end(), kind) == stock.kinds.end())
                stock.kinds.push_back(kind);
        }
    }
    // Accepted kinds are added whether or not the zone holds anything, each once: a zone holding A
    // that accepts A and B gives A, B. So a listed kind does not prove that such an item is there.
    if (auto accepted = zone.GetAcceptedMatchers()) {
        for (const ResourceType& type : *accepted)
            if (std::find(stock.kinds.begin(), stock.kinds.end(), type.Value()) == stock.kinds.end())
                stock.kinds.push_back(type.Value());
    }
    return stock;
}

SeenShopItem::State StateOf(ShopContentState state) {
    switch (state) {
        case ShopContentState::NotEnough:
            return SeenShopItem::State::TooDear;
        case ShopContentState::Avaliable:
            return SeenShopItem::State::Buyable;
        case ShopContentState::Ad:
            return SeenShopItem::State::Ad;
        case ShopContentState::Max:
            return SeenShopItem::State::Max;
        case ShopContentState::Unavaliable:
            break;
    }
    // Reached by the unavailable state and by any value outside the enumeration, so an unknown
    // state never counts as buyable.
    return SeenShopItem::State::Locked;
}

void LookAtShop(engine::Scene& scene, Sight& sight) {
    // The cards on the screen: every shown button that belongs to a shop item. Only the screen's
    // own canvases hold buttons a finger can press; the labels over the stations are left unwalked.
    const auto visit = [&](const engine::UiNode& node) {
        if (node.button == nullptr || !node.button->Interactable()) return true;
        // This test comes before the item lookup and returns, so a button that switches to the
        // game state is recorded as the way out and never as a card. If several match, the last
        // one visited is kept.
        if (auto* state = node.object->GetComponent<ChangeStateButtonSubscriber>();
            state != nullptr && state->newState == UIState::Game) {
            sight.shopClose = engine::Vector2{node.screenRect.x + node.screenRect.width / 2,
                                              node.screenRect.y + node.screenRect.height / 2};
            sight.shopOpen = true;  // the view is up even when no card can be pressed
            return true;
        }
        auto* item = node.object->GetComponentInParent<UpgradeShopLogic>();
        if (item == nullptr || !Shown(*item)) return true;
        // A card scrolled out of its list's view cannot be pressed until it is scrolled back.
        if (!node.Shows(node.screenRect.Center())) return true;
        // One entry is made per button, not per item, so an item with two pressable buttons
        // appears twice under the same name.
        SeenShopItem seen;
        seen.name = item->GetGameObject().Name();
        seen.state = StateOf(item->CurrentState());
        seen.cost = item->CurrentCost();
        // The press point is the middle of the button: x 100 with width 40 gives 120.
        seen.button = {node.screenRect.x + node.screenRect.width / 2, node.screenRect.y + node.screenRect.height / 2};
        sight.shopItems.push_back(seen);
        sight.shopOpen = true;
        return true;
    };
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases(scene))
        if (canvas->RenderMode() == engine::CanvasRenderMode::ScreenSpaceOverlay) engine::CanvasWalker::Walk(*canvas, visit);
}

}  // namespace

Sight Eyes::Look(engine::Scene& scene) {
    Sight sight;
    sight.time = scene.GetTime().time;
    if (engine::Camera* camera = engine::Camera::Main()) sight.cameraYaw = camera->Yaw();
    if (Player* player = scene.FindObjectOfType<Player>()) {
        sight.hasPlayer = true;
        sight.player = player->GetTransform().Position();
    }
    // Kept outside the block because the coin stack further down needs it; it stays null when
    // there is no LocalDB.
    std::shared_ptr<LevelDB> level;
    if (LocalDB* db = scene.FindObjectOfType<LocalDB>()) {
        const ProjectData& data = db->GetProjectData();
        level = data.levelDb;
        if (const auto& record = data.playerDb) {
            sight.wallet = record->coins.Value();
            sight.carryCapacity = record->capacity;
            for (const auto& [kind, count] : record->storedResourceAmounts) {
                // Kinds with nothing left stay out of the map: amounts 3, 0 and 2 give two entries
                // and a total of 5.
                if (count <= 0) continue;
                sight.carried[kind.Value()] = count;
                sight.carriedTotal += count;
            }
        }
    }
    for (BuildingZone* site : scene.FindObjectsOfType<BuildingZone>()) {
        // Only the first shown site with a coin receiver is reported, so the result depends on the
        // order in which the scene returns them.
        if (!Shown(*site) || site->CoinReceiver() == nullptr) continue;
        sight.site = SeenSite{site->GetGameObject().InstanceId(), site->GetTransform().Position(),
                              site->RemainingCoinAmount()};
        break;
    }
    for (StorageSenderInteractZone* zone : scene.FindObjectsOfType<StorageSenderInteractZone>()) {
        if (!Shown(*zone) || !zone->storageZone) continue;
        sight.outputs.push_back(StockOf(*zone, *zone->storageZone.Get()));
    }
    for (StorageReceiverInteractZone* zone : scene.FindObjectsOfType<StorageReceiverInteractZone>()) {
        if (!Shown(*zone) || !zone->storageZone) continue;
        ImmutableStorageZone* storage = zone->storageZone.Get();
        SeenStock stock = StockOf(*zone, *storage);
        // The trash can is listed among the shelves, and this flag is what tells it apart from
        // storage that keeps goods.
        stock.trash = dynamic_cast<TrashcanStorageZone*>(storage) != nullptr;
        sight.shelves.push_back(stock);
    }
    if (auto* stack = scene.FindObjectOfType<PlayerCoinSenderZone>()) {
        // The amount comes from the level data, not from the stack itself, and is 0 when no level
        // was found.
        if (Shown(*stack)) sight.coins = SeenCoins{stack->GetTransform().Position(), level ? level->cashboxCoins : 0};
    }
    // The counter: the interaction zone beside the coin stack that holds no goods (the cashbox's,
    // where the player stands to serve), and the customers standing at it. Customers are the
    // characters that walk by the navigation mesh; the player does not.
    if (sight.coins) {
        InteractZone* counter = nullptr;
        // The starting value doubles as the search radius. With zones at 3 and 2.5 the second
        // wins; one at exactly 4 is not taken, and with none nearer no counter is reported.
        float nearest = 4.0f;
        for (InteractZone* zone : scene.FindObjectsOfType<InteractZone>()) {
            if (!Shown(*zone) || dynamic_cast<StorageSenderInteractZone*>(zone) != nullptr ||
                dynamic_cast<StorageReceiverInteractZone*>(zone) != nullptr)
                continue;
            const engine::Vector3 p = zone->GetTransform().Position();
            // Distance is measured on the floor plane, x and z, so a difference in height does not
            // count.
            const float d = std::hypot(p.x - sight.coins->position.x, p.z - sight.coins->position.z);
            if (d < nearest) {
                nearest = d;
                counter = zone;
            }
        }
        if (counter != nullptr) {
            SeenCounter seen{counter->GetTransform().Position(), 0};
            for (engine::NavMeshAgent* agent : scene.FindObjectsOfType<engine::NavMeshAgent>()) {
                if (!Shown(*agent)) continue;
                const engine::Vector3 p = agent->GetTransform().Position();
                // An agent offset by 2 and 2 is about 2.83 away and counts as waiting; one at
                // exactly 3 does not.
                if (std::hypot(p.x - seen.position.x, p.z - seen.position.z) < 3.0f) ++seen.waiting;
            }
            sight.counters.push_back(seen);
        }
    }
    if (auto* arrow = scene.FindObjectOfType<NavigateArrow>()) {
        // An arrow without a target counts as not shown, so arrowTarget means something only when
        // arrowShown is set.
        if (engine::Transform* target = arrow->Target()) {
            sight.arrowShown = true;
            sight.arrowTarget = target->Position();
        }
    }
    if (auto* tutorials = scene.FindObjectOfType<TutorialController>()) {
        sight.tutorialRunning = !tutorials->IsTutorialsCompleted() && tutorials->CurrentTutorial() != nullptr;
        // The step is recorded even when no tutorial is running, so read it together with
        // tutorialRunning.
        sight.tutorialStep = tutorials->currentTutorialIndex();
    }
    if (auto* opener = scene.FindObjectOfType<ShopOpenerTriggerListener>()) {
        if (Shown(*opener)) sight.shopEntrance = opener->GetTransform().Position();
    }
    // Writes only the shop fields and reads none of the others, so it does not depend on the steps
    // above.
    LookAtShop(scene, sight);
    return sight;
}

}  // namespace magicshop::autopilot
