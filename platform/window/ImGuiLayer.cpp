#include "platform/window/ImGuiLayer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <filesystem>

#include "platform/io/Log.h"

namespace engine {

namespace {
constexpr float kBakedSizes[2] = {28.0f, 72.0f};
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

ImGuiLayer::ImGuiLayer() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  if (std::filesystem::exists(kRegular) && std::filesystem::exists(kBold)) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    for (int i = 0; i < kSizes; ++i) {
      regular_[i] = io.Fonts->AddFontFromFileTTF(kRegular, kBakedSizes[i], &config);
      bold_[i] = io.Fonts->AddFontFromFileTTF(kBold, kBakedSizes[i], &config);
    }
    hasGameFont_ = regular_[0] && bold_[0] && regular_[1] && bold_[1];
  }
  if (!hasGameFont_) {
    Log::warning(std::string("UI font ") + kRegular + " not found (package fonts-dejavu-core); using ImGui's own font");
    io.Fonts->Clear();
    ImFont* f = io.Fonts->AddFontDefault();
    for (int i = 0; i < kSizes; ++i) regular_[i] = bold_[i] = f;
  }
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::beginFrame(int width, int height, float deltaSeconds) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
  ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::font(bool bold, float pixelSize) const {
  ImFont* const* set = bold ? bold_ : regular_;
  // Scaling a glyph down looks better than scaling it up.
  return pixelSize <= kBakedSizes[0] * 1.1f ? set[0] : set[1];
}

}  // namespace engine
