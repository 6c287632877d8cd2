/*
 * Holds the player at a consent dialog until an answer is given or found in the preferences. Start
 * takes the first child as the dialog, then either moves straight on to the scene named in
 * SplashScreen or waits for a button. Yes stores the answer before taking the same exit as No.
 */
#include "menus/ConsentScript.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

ENGINE_REGISTER_COMPONENT(ConsentScript)

void ConsentScript::reflect(engine::TypeBuilder<ConsentScript>& t) {
  t.field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
      .field("TermConditionsLink", &ConsentScript::TermConditionsLink)
      .field("SplashScreen", &ConsentScript::SplashScreen)
      .method("Yes", &ConsentScript::Yes)
      .method("No", &ConsentScript::No)
      .method("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
      .method("openTermPolicy", &ConsentScript::openTermPolicy)
      .method("Exit", &ConsentScript::Exit);
}

void ConsentScript::Start() {
  if (transform()->childCount() > 0)
    dialog = transform()->GetChild(0)->gameObject();
  else
    engine::Log::warning("ConsentScript on '" + gameObject()->name() + "': no child object to use as the dialog");
  // A key that was never written reads as 0, so a first run shows the dialog.
  if (engine::Preferences::GetInt(kAcceptedKey, 0) != 0) {
    No();
    return;
  }
  if (dialog) dialog->SetActive(true);
}

void ConsentScript::Yes() {
  engine::Preferences::SetInt(kAcceptedKey, 1);
  engine::Preferences::Save();  // the answer must outlast this run even if the game is killed
  No();
}

// Also the way out for Yes and for an answer stored earlier. It stores nothing itself, so after a
// plain No the dialog returns on the next start.
void ConsentScript::No() {
  if (dialog) dialog->SetActive(false);
  engine::SceneManager::get().LoadScene(SplashScreen, fieldOf("SplashScreen"));
}

void ConsentScript::openPrivacyPolicy() { engine::Application::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { engine::Application::OpenURL(TermConditionsLink); }
void ConsentScript::Exit() { engine::Application::Quit(); }
