#include "platform/window/WindowSession.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/QualitySettings.h"
#include "platform/io/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/window/GLHeaders.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/ImGuiLayer.h"
#include "platform/window/OpenALAudioDevice.h"
#include "platform/window/Screenshot.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/UIPainter.h"

namespace engine {

namespace {

const char* envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Which SDL video driver can show a window here. Without a display SDL would quietly fall back
// to an off-screen driver and "succeed"; that is refused instead.
bool chooseVideoDriver(std::string& error) {
  std::string asked = envOrEmpty("SDL_VIDEODRIVER");
  if (asked == "offscreen" || asked == "dummy" || asked == "evdev") {
    error = "SDL_VIDEODRIVER=" + asked + " shows no window; unset it, or run with --headless to play without a window";
    return false;
  }
  if (!asked.empty()) return true;  // the user's choice, checked after start-up
  if (*envOrEmpty("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
  }
  if (*envOrEmpty("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return true;
  }
  error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play "
          "without a window";
  return false;
}

}  // namespace

WindowSession::WindowSession(Engine& engine, WindowOptions options) : engine_(engine), options_(std::move(options)) {}

WindowSession::~WindowSession() { close(); }

bool WindowSession::open(std::string& error) {
  if (!chooseVideoDriver(error)) return false;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot open the display (") + SDL_GetError() + "); run with --headless to play without a window";
    return false;
  }
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  videoDriver_ = driver ? driver : "";
  if (videoDriver_ == "offscreen" || videoDriver_ == "dummy") {
    error = "SDL started the " + videoDriver_ + " video driver, which shows no window; run with --headless instead";
    close();
    return false;
  }
  Log::info("Video driver: " + videoDriver_);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The player's (or the first start's) choice of quality; without one, it is measured below.
  const bool keptQuality = !options_.qualityProbeScene.empty() && QualitySettings::LoadKept();
  // The window is made for the level in force as it opens. Level 0 draws its smaller picture
  // into a target of its own and needs no depth buffer in the window; a window without one lets
  // llvmpipe scale that picture over it by its fast rectangle path instead of the shader. The
  // full-size levels draw straight into a window with one. Either window serves every level when
  // the player changes it while playing (in one without depth the full-size levels get a target
  // of their own), and the next start fits the window to the level then kept. A first start,
  // still to measure its level, makes the window for level 0: software GL on few cores, the
  // machines that need the fast path, ends there.
  const bool probing = !options_.qualityProbeScene.empty() && !keptQuality;
  const bool windowDepth = !probing && QualitySettings::GetQualityLevel() > 0;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowDepth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error = std::string("cannot create the window (") + SDL_GetError() + "); run with --headless to play without a window";
    close();
    return false;
  }
  fullscreen_ = options_.fullscreen;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  Log::info(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  bool vsync = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  Log::info(vsync ? "Vsync: on" : "Vsync: off (the frame rate is kept by the loop)");

  try {
    auto renderer = std::make_unique<GLRenderer>(engine_.contentDir());
    renderer_ = renderer.get();
    imgui_ = std::make_unique<ImGuiLayer>(engine_.contentDir());
    painter_ = std::make_unique<UIPainter>(*imgui_, renderer_->textures());
    renderer_->setOverlay([this] { drawUI(); });
    renderer_->setBeforeDraw([this] { present(); });
    RenderSystem::get().setBackend(std::move(renderer));
  } catch (const std::exception& e) {
    error = std::string("cannot set up the renderer: ") + e.what();
    close();
    return false;
  }
  pump_ = std::make_unique<SdlEventPump>(window_);
  UISystem::get();  // the painter reads it every frame
  if (probing) probe_.emplace(QualitySettings::kLevelCount - 1);
  if (options_.audio) AudioSystem::get().setDevice(std::make_unique<OpenALAudioDevice>());
  updateSize();
  return true;
}

void WindowSession::close() {
  present();
  if (renderer_ && Engine::exists()) {
    if (RenderSystem* r = RenderSystem::find()) r->setBackend(nullptr);  // GL objects go while the context lives
  }
  renderer_ = nullptr;
  painter_.reset();
  imgui_.reset();
  pump_.reset();
  if (options_.audio && Engine::exists())
    if (AudioSystem* a = AudioSystem::find()) a->setDevice(nullptr);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void WindowSession::updateSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Screen::setSize(width_, height_);
  if (renderer_) renderer_->setScreenSize(width_, height_);
}

void WindowSession::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  else Log::warning(std::string("Cannot switch full screen: ") + SDL_GetError());
  updateSize();
}

void WindowSession::drawUI() {
  imgui_->beginFrame(width_, height_, lastDelta_);
  if (UISystem* ui = UISystem::find()) painter_->paint(ui->layout());
  imgui_->endFrame();
}

void WindowSession::frame(float realDelta, const std::string& screenshotPath) {
  const auto started = std::chrono::steady_clock::now();
  bool timed = probe_ && !probe_->done() && engine_.scenes().activeSceneName() == options_.qualityProbeScene;
  SdlEventPump::Result events = pump_->pump();
  if (events.toggleFullscreen) setFullscreen(!fullscreen_);
  if (events.resized) updateSize();
  lastDelta_ = realDelta;
  engine_.step(realDelta);  // the render phase draws into the back buffer
  if (!screenshotPath.empty()) {
    std::string error;
    if (Screenshot::save(screenshotPath, width_, height_, error)) {
      Log::info("Screenshot written to " + screenshotPath);
    } else {
      Log::error("Screenshot: " + error);
      screenshotFailed_ = true;
    }
  }
  if (events.takeScreenshot && !options_.screenshotFolder.empty()) saveScreenshotOnRequest();
  present();  // the last frame's, when this one drew nothing
  glFlush();  // the rasteriser starts on this frame now
  unshown_ = true;
  if (timed) {
    present();
    glFinish();  // the frame is drawn, not only queued
    probe_->frame(std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count());
    QualitySettings::SetQualityLevel(probe_->level());
    if (probe_->done()) {
      QualitySettings::Choose(probe_->level());
      Log::info("Graphics quality " + QualitySettings::names()[static_cast<size_t>(probe_->level())] +
                " chosen from the frame times at the first start");
    }
  }
}

void WindowSession::present() {
  if (!unshown_ || !window_) return;
  unshown_ = false;
  SDL_GL_SwapWindow(window_);
}

void WindowSession::saveScreenshotOnRequest() {
  // A shot the player asked for that fails is told on the log; the run goes on.
  std::string error;
  std::string path = Screenshot::freePathIn(options_.screenshotFolder, error);
  if (!path.empty() && Screenshot::save(path, width_, height_, error)) Log::info("Screenshot written to " + path);
  else Log::error("Screenshot: " + error);
}

int WindowSession::run() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  bool shotTaken = false;
  int64_t frameNumber = 0;
  float delta = 1.0f / 60.0f;
  while (true) {
    ++frameNumber;
    bool lastByCount = options_.frames && frameNumber >= *options_.frames;
    int64_t shotFrame = options_.screenshotFrame.value_or(options_.frames.value_or(-1));
    bool shoot = !options_.screenshotPath.empty() && !shotTaken && (frameNumber == shotFrame || lastByCount);
    frame(delta, shoot ? options_.screenshotPath : std::string());
    shotTaken = shotTaken || shoot;
    if (options_.afterFrame) options_.afterFrame(frameNumber);
    if (options_.throttle) throttle_.wait(Application::targetFrameRate());
    Clock::time_point now = Clock::now();
    delta = std::chrono::duration<float>(now - last).count();
    last = now;
    bool timeUp = options_.quitAfterSeconds && std::chrono::duration<double>(now - start).count() >= *options_.quitAfterSeconds;
    bool quitting = Application::quitRequested() || engine_.quitRequested();
    if (lastByCount || timeUp || quitting) {
      // A screenshot asked for and not yet taken shows the last frame.
      if (!options_.screenshotPath.empty() && !shotTaken) frame(delta, options_.screenshotPath);
      present();
      break;
    }
  }
  return screenshotFailed_ ? 1 : 0;
}

int runWindowed(Engine& engine, const WindowOptions& options) {
  WindowSession session(engine, options);
  std::string error;
  if (!session.open(error)) {
    Log::error("stuntcar: " + error);
    return 1;
  }
  return session.run();
}

}  // namespace engine
