/*
 * Sets up ImGui's context, font atlas and OpenGL back end, and brackets each frame's drawing
 * between beginFrame() and endFrame(). The regular and bold fonts are added in the constructor,
 * while display fonts arrive later: displayFont() queues an unknown path and the next beginFrame()
 * loads it before ImGui's frame starts. Until then, and after a failed load, the caller gets null
 * and has to draw with another font.
 */
#include "platform/window/ImGuiLayer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <filesystem>

#include "platform/io/Log.h"
#include "platform/window/FontFile.h"

namespace engine {

namespace {
constexpr float kBakedSizes[2] = {28.0f, 72.0f};
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kDisplaySizes[2] = {44.0f, 128.0f};  // titles run large
}  // namespace

ImGuiLayer::ImGuiLayer(std::string contentDir) : contentDir_(std::move(contentDir)) {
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
    // One missing font rejects the whole set, so game fonts and the fallback are never mixed.
    hasGameFont_ = regular_[0] && bold_[0] && regular_[1] && bold_[1];
  }
  if (!hasGameFont_) {
    Log::warning(std::string("UI font ") + kRegular + " not found (package fonts-dejavu-core); using ImGui's own font");
    // Clear() destroys any fonts added above, so all four pointers must be replaced below.
    io.Fonts->Clear();
    ImFont* f = io.Fonts->AddFontDefault();
    for (int i = 0; i < kSizes; ++i) regular_[i] = bold_[i] = f;
  }
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
  // The back end keeps its state in the ImGui context, so it has to shut down first.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::beginFrame(int width, int height, float deltaSeconds) {
  // Must come before NewFrame(), which locks the atlas until the frame ends.
  loadQueuedFonts();
  ImGui_ImplOpenGL3_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a positive time step, so zero or a negative value becomes a sixtieth of a
  // second.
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

ImFont* ImGuiLayer::displayFont(const std::string& path, float pixelSize) {
  auto it = display_.find(path);
  if (it == display_.end()) {
    // The empty entry marks the path as asked for, so further requests in the same frame do not
    // queue it twice.
    display_[path] = DisplayFont{};
    queued_.push_back(path);
    return nullptr;
  }
  const DisplayFont& f = it->second;
  if (f.failed || !f.sizes[0]) return nullptr;
  // The limit is 44 * 1.2 = 52.8 pixels, so a title of 52 uses the small size and one of 53 the
  // large.
  return pixelSize <= kDisplaySizes[0] * 1.2f ? f.sizes[0] : f.sizes[1];
}

void ImGuiLayer::loadQueuedFonts() {
  if (queued_.empty()) return;
  ImGuiIO& io = ImGui::GetIO();
  for (const std::string& path : queued_) {
    std::filesystem::path file = std::filesystem::path(path).is_absolute() ? std::filesystem::path(path)
                                                                           : std::filesystem::path(contentDir_) / path;
    DisplayFont& f = display_[path];
    if (!std::filesystem::exists(file)) {
      Log::warning("UI display font " + file.string() + " not found; titles use the bold UI font");
      f.failed = true;
      continue;
    }
    if (std::string problem = FontFile::problem(file.string()); !problem.empty()) {
      Log::warning("UI display font cannot be used (" + problem + "); titles use the bold UI font");
      f.failed = true;
      continue;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) f.sizes[i] = io.Fonts->AddFontFromFileTTF(file.string().c_str(), kDisplaySizes[i], &config);
    // Both sizes must load; displayFont() checks the failed flag first, so a half-loaded font is
    // not handed out.
    if (!f.sizes[0] || !f.sizes[1]) {
      Log::warning("UI display font " + file.string() + " cannot be read; titles use the bold UI font");
      f.failed = true;
    }
  }
  // Failed paths leave the queue too; their entry in display_ keeps them from being queued again.
  queued_.clear();
  // The atlas changed: bake it again and hand the new texture to the GL back end.
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  // Packs all fonts afresh, so glyphs may move within the texture; existing ImFont pointers stay
  // valid.
  io.Fonts->Build();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

}  // namespace engine
