#pragma once
// The values the ad network hands to the game: requests, errors, rewards, sizes, positions and
// the small multicast call-backs its ad objects raise.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// An ad request. The game sends them empty: no keywords, extras, test devices or mediation.
struct AdRequest {};

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* adFormatName(AdFormat format);

enum class AdErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

/// Why a load failed.
struct LoadAdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  /// "Code 3 (no fill): No ad to show."
  std::string toString() const;
};

/// Argument of the loaded and closed call-backs.
struct AdEventArgs {
  std::string adUnitId;
  std::string toString() const { return adUnitId; }
};

/// Argument of the failed-to-load call-back; the error may be absent.
struct AdFailedToLoadEventArgs {
  std::string adUnitId;
  std::optional<LoadAdError> error;
  /// The error's text, or empty when there is none.
  std::string toString() const { return error ? error->toString() : std::string(); }
};

/// What a rewarded ad pays out once watched to the end.
struct Reward {
  std::string type;
  double amount = 0;
  /// "10 coins"
  std::string toString() const;
};

/// Result of initialising the network.
struct InitializationStatus {
  bool ready = true;
  std::string description;
  std::string toString() const { return description; }
};

/// Banner sizes in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

/// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

/// A call-back slot of an ad object: every attached function is called once per raise, in the
/// order attached. Raising walks a copy, so a function may attach more without disturbing it.
template <class Arg>
class AdCallback {
 public:
  using Function = std::function<void(const Arg&)>;
  void add(Function fn) { functions_.push_back(std::move(fn)); }
  void raise(const Arg& arg) const {
    auto copy = functions_;
    for (auto& fn : copy) fn(arg);
  }
  size_t size() const { return functions_.size(); }

 private:
  std::vector<Function> functions_;
};

}  // namespace engine
