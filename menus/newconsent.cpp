/*
 * Opens the scene either on the consent panel or straight on the way to the next scene, depending
 * on the stored ISFirst value. Both routes meet in play, which starts the PlayCall coroutine that
 * waits and then loads. The handlers are registered by name in reflect, and Start schedules the
 * end of the splash by such a name.
 */
#include "menus/newconsent.h"

#include "menus/MenuCommon.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

ENGINE_REGISTER_COMPONENT(newconsent)

void newconsent::reflect(engine::TypeBuilder<newconsent>& t) {
  t.field("ConsentScreen", &newconsent::ConsentScreen)
      .field("splash", &newconsent::splash)
      .field("lOADINGiMAGE", &newconsent::lOADINGiMAGE)
      .method("accepte", &newconsent::accepte)
      .method("play", &newconsent::play)
      .method("Privacy", &newconsent::Privacy)
      .method("Exit", &newconsent::Exit)
      .method("TurnOfFSplash", &newconsent::TurnOfFSplash);
}

void newconsent::Start() {
  engine::Preferences::SetFloat("Music", 1.0f);
  engine::Preferences::SetInt("app_open", 1);
  engine::Time::setTimeScale(1);
  int first = engine::Preferences::GetInt("ISFirst", 0);
  engine::Log::info("first prefs: " + std::to_string(first));
  if (splash) splash->SetActive(true);
  if (first != 0) {
    play();
  } else {
    Invoke("TurnOfFSplash", kSplashSeconds);
    if (ConsentScreen) ConsentScreen->SetActive(true);
  }
  // Stored after the read above, so this run still branches on the old value and later runs find
  // 1.
  engine::Preferences::SetInt("ISFirst", 1);
  engine::Preferences::Save();
}

void newconsent::accepte() { play(); }

void newconsent::play() {
  // The delay in PlayCall counts game time, so a time scale left at 0 would hold it up forever.
  engine::Time::setTimeScale(1);
  if (lOADINGiMAGE) lOADINGiMAGE->SetActive(true);
  StartCoroutine(PlayCall());
}

engine::Routine newconsent::PlayCall() {
  co_await engine::waitSeconds(kPlayDelaySeconds);
  engine::SceneManager::get().LoadScene(kNextScene, fieldOf("next scene"));
}

void newconsent::TurnOfFSplash() {
  if (splash) splash->SetActive(false);
}

void newconsent::Privacy() { engine::Application::OpenURL(menus::kPrivacyPolicyUrl); }
void newconsent::Exit() { engine::Application::Quit(); }
