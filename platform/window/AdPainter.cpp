/*
 * Paints the running ad as a screen-filling panel with a title, a progress bar and a countdown,
 * all taken from the ad network's current showing on each call. Without an engine, an ad network
 * or a showing ad it draws nothing. The layout follows the window's width and height, while text
 * and bar thickness scale with the height alone.
 */
#include "platform/window/AdPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/window/ImGuiLayer.h"

namespace engine {

namespace {

// `cx` is the middle of the text and `y` its top. The width is measured at the size drawn, and the
// position is rounded to whole pixels so that the glyphs stay sharp.
void centredText(ImDrawList* list, ImFont* font, float size, float cx, float y, ImU32 colour, const std::string& text) {
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  list->AddText(font, size, ImVec2(std::round(cx - extent.x / 2), std::round(y)), colour, text.c_str());
}

}  // namespace

void paintShowingAd(const ImGuiLayer& imgui, int width, int height) {
  if (!Engine::exists()) return;
  auto* network = Engine::current().system<AdNetwork>();
  if (!network) return;
  std::optional<ShowingAd> ad = network->currentShowing();
  if (!ad) return;
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // At 1080 high a unit is one pixel; at 720 it is two thirds, so the title's 96 units become 64
  // pixels.
  const float unit = h / 1080.0f;  // sizes follow the screen height
  list->AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(12, 14, 22, 248));

  const bool rewarded = ad->format == AdFormat::Rewarded;
  ImFont* bold = imgui.font(true, 96 * unit);
  ImFont* plain = imgui.font(false, 48 * unit);
  const ImU32 white = IM_COL32(255, 255, 255, 255), gold = IM_COL32(255, 200, 40, 255);
  std::string title = rewarded ? (ad->rewardEarned ? "REWARD EARNED!" : "VIDEO PLAYING") : "ADVERTISEMENT";
  centredText(list, bold, 96 * unit, w / 2, h * 0.36f, ad->rewardEarned ? gold : white, title);

  // How far the video has played, and how long until it closes by itself.
  const float played = ad->lengthSeconds > 0 ? static_cast<float>(std::clamp(ad->elapsedSeconds / ad->lengthSeconds, 0.0, 1.0)) : 1.0f;
  const float barW = w * 0.5f, barH = 18 * unit, barX = (w - barW) / 2, barY = h * 0.52f;
  list->AddRectFilled(ImVec2(barX, barY), ImVec2(barX + barW, barY + barH), IM_COL32(60, 64, 80, 255), barH / 2);
  // Never narrower than the bar is high, so the rounded ends keep their shape when almost nothing
  // has played.
  list->AddRectFilled(ImVec2(barX, barY), ImVec2(barX + std::max(barH, barW * played), barY + barH), gold, barH / 2);
  // Rounded up: 0.2 seconds left still reads 1, and 0 shows only when the time is out.
  const int left = static_cast<int>(std::ceil(std::max(0.0, ad->remainingSeconds)));
  std::string caption = rewarded && !ad->rewardEarned ? "Watch to the end for the reward - " : "";
  caption += std::to_string(left) + (left == 1 ? " second left" : " seconds left");
  centredText(list, plain, 48 * unit, w / 2, barY + barH + 30 * unit, white, caption);
}

}  // namespace engine
