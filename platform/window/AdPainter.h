#pragma once
// Draws the full-screen ad that covers the game (AdNetwork::currentShowing) over everything
// else: what kind of ad it is, a bar of how far it has played and the seconds left, and, for a
// rewarded video, that the reward was earned once it has played to its end. The local network
// has no pictures of its own, so this is how the player sees a video running.
namespace engine {

class ImGuiLayer;

/// Paints the showing ad, if there is one, into ImGui's foreground draw list.
void paintShowingAd(const ImGuiLayer& imgui, int width, int height);

}  // namespace engine
