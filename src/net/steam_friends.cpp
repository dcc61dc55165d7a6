// The friends component: follows the overlay's activation notifications.
#include "core/console.h"
#include "net/steam.h"

namespace {

// The registered record and the state it updates share one heap object, so the pointer given at
// registration reaches both.
struct CSteamFriendsCallbacks {
    CCallback overlayActivated{};
    uint8_t overlayActive = 0;
};

CSteamFriendsCallbacks* g_FriendsCallbacks = nullptr;

void OnOverlayActivated(void* object, void* data)
{
    auto* self = static_cast<CSteamFriendsCallbacks*>(object);
    const auto* notification = static_cast<const GameOverlayActivated_t*>(data);
    // A notification without data counts as inactive.
    self->overlayActive = notification != nullptr && notification->active != 0 ? 1 : 0;
    DebugConsole->Output("%s", self->overlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
}

}  // namespace

void Steam_Friends_Init()
{
    // A repeated start first unregisters and frees the earlier object, so it neither leaks nor
    // stays registered.
    Steam_Friends_Shutdown();
    g_FriendsCallbacks = new CSteamFriendsCallbacks();
    CCallback_Register(&g_FriendsCallbacks->overlayActivated, KV_STORE_GAME_OVERLAY_ACTIVATED, g_FriendsCallbacks,
                       OnOverlayActivated);
    g_FriendsCallbacks->overlayActive = 0;
}

void Steam_Friends_Shutdown()
{
    if (g_FriendsCallbacks == nullptr) return;
    // Unregistering must come before the delete: the registration holds a pointer into this
    // object, which would otherwise dangle.
    CCallback_Unregister(&g_FriendsCallbacks->overlayActivated);
    delete g_FriendsCallbacks;
    g_FriendsCallbacks = nullptr;
}

uint8_t Steam_OverlayActive() { return g_FriendsCallbacks ? g_FriendsCallbacks->overlayActive : 0; }
