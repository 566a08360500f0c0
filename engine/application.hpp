#pragma once

#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the running application and the notifications it sends.
class Application final {
public:
    // Frames per second the loop aims for (−1: as fast as the display allows).
    inline static int targetFrameRate = -1;
    inline static std::string platform = "Linux";
    inline static NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    inline static bool isHeadless = true;

    // Asks the loop to end after this frame; the quit notification is sent then.
    static void Quit();
    static bool QuitRequested();
    // Sends OnApplicationPause(paused) to every active behaviour.
    static void NotifyPause(bool paused);
    // The window gained (true) or lost (false) the foreground. Without it the
    // game is paused for real: game time stands still (whatever the time
    // scale says, which is kept for the return) and sounds hold. A change
    // sends the pause notification.
    static void SetFocus(bool focused);
    static bool HasFocus();
    // Sends OnApplicationQuit to every active behaviour (once per run).
    static void NotifyQuit();
    static void Reset();
};

} // namespace engine
