// The advertisement overlay's own cost: one frame of the full-screen ad (each format) and of the
// banner painted into ImGui's draw lists with the interface's shaped fonts, as the window paints
// them. Reports the CPU time of the paint and, per frame, the vertices and the draw commands the
// overlay hands to GL (each command is one draw call).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>

#include "app/window/AdPainter.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/ui/TextShaper.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
// Each benchmark call builds its own Overlay: ad texts and language first, then the shaper, the
// ImGui context and the painter, and last the ad SDK, which is reached through Get() and so is
// reset here to drop the previous benchmark's state.
struct Overlay {
  Overlay() {
    Log::SetConsoleOff();
    const std::string name = OrvaleRemoteConfig::ConfigName(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
    if (auto text = DataPaths::ReadTextFile(OrvaleRemoteConfig::BuiltInConfigDir() + "/" + name)) {
      const OrvaleConfigReading reading = OrvaleConfigReader::Read(*text);
      // A configuration that is missing or has no localization skips this step, and the benchmark
      // carries on without it.
      if (reading.document && reading.document->localization) OrvaleLocalization::Setup(*reading.document->localization);
    }
    OrvaleLocalization::OverrideLanguage(OrvaleLanguages::English);
    const bool shaped = shaper.Load();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no ini file name, ImGui neither reads nor writes window settings on disk.
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60;
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels;
    int w, h;
    // Asking for the pixels makes ImGui build the font atlas, which has to exist before NewFrame;
    // the pixels themselves go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    painter = std::make_unique<AdPainter>(*ImGui::GetFont(), shaped ? &shaper : nullptr, reinterpret_cast<void*>(intptr_t(1)));
    AdNetworkSettings settings;
    settings.sdkKey = std::string(86, 'k');
    settings.fillScale = 100;
    AdSdk::ResetForNewProcess(settings);
    AdSdk::Get().InitializeSdk();
    AdSdk::Get().Update(0);
  }
  ~Overlay() { ImGui::DestroyContext(); }
  // Declared before the painter, which may hold a pointer to it, so that it is destroyed after the
  // painter.
  TextShaper shaper;
  std::unique_ptr<AdPainter> painter;
};

// The timed loop covers the ad update and ImGui's NewFrame and Render as well as the paint. Both
// counters describe the last frame, not an average.
void Run(benchmark::State& state, Overlay& overlay, bool fullScreen) {
  AdSdk& ads = AdSdk::Get();
  const glm::vec2 points(1280, 720);
  int vertices = 0, commands = 0;
  for (auto _ : state) {
    // Update takes an absolute time, so the step is added to Now(): 600 iterations move the ad
    // clock on by 10 s, however fast they run.
    ads.Update(ads.Now() + 1.0 / 60);
    ImGui::NewFrame();
    if (fullScreen)
      overlay.painter->PaintFullScreen(ads, points);
    else
      overlay.painter->PaintBanner(ads, points, AdPainter::kBannerPoints);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    vertices = data->TotalVtxCount;
    // Starts again from zero each frame: two lists of 3 and 5 commands report 8.
    commands = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) commands += data->CmdLists[i]->CmdBuffer.Size;
  }
  state.counters["vertices"] = vertices;
  state.counters["drawCalls"] = commands;
}

void BM_Interstitial(benchmark::State& state) {
  Overlay overlay;
  AdSdk& ads = AdSdk::Get();
  ads.LoadInterstitial("i");
  // Moves the ad clock 30 s past the load request before the show, without any real waiting.
  ads.Update(ads.Now() + 30);
  ads.ShowInterstitial("i", "bench");
  ads.Update(ads.Now());
  Run(state, overlay, true);
}
void BM_RewardedVideo(benchmark::State& state) {
  Overlay overlay;
  AdSdk& ads = AdSdk::Get();
  ads.LoadRewardedAd("r");
  ads.Update(ads.Now() + 30);
  ads.ShowRewardedAd("r", "bench");
  ads.Update(ads.Now());
  Run(state, overlay, true);
}
void BM_Banner(benchmark::State& state) {
  Overlay overlay;
  AdSdk& ads = AdSdk::Get();
  ads.CreateBanner("b");
  ads.ShowBanner("b");
  ads.Update(ads.Now());
  Run(state, overlay, false);
}
}  // namespace

BENCHMARK(BM_Interstitial)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RewardedVideo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Banner)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
