// Cost of the simulated ad network's per-frame pump while it has work (a
// banner earning, an advertisement on screen): it runs every frame of a
// session, so it should not allocate.

#include "allocation_window.hpp"

#include "engine/engine.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include <benchmark/benchmark.h>

namespace {

void TickWithBannerAndOverlay(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    Zelmar::Ads::SimulatedNetworkSettings settings;
    settings.initDelaySeconds = 0.0f;
    settings.loadDelaySeconds = 0.0f;
    settings.interstitialSeconds = 1.0e9f; // stays on screen
    settings.bannerRevenueIntervalSeconds = 1.0e9f;
    Zelmar::Ads::SimulatedMaxSdk sdk(settings);
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    sdk.CreateBanner("banner", Zelmar::Ads::MaxBannerPosition::BottomCenter);
    sdk.ShowBanner("banner");
    sdk.LoadInterstitial("inter");
    for (int i = 0; i < 10 && !sdk.IsInterstitialReady("inter"); ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
    sdk.ShowInterstitial("inter");
    for (int i = 0; i < 10; ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f); // deliver the show's notifications
    }
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
    allocations.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(TickWithBannerAndOverlay);

} // namespace

BENCHMARK_MAIN();
