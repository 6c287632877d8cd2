#pragma once
// The asset library: shared content (audio clips, sprites, materials) loaded once by kind and
// name from the content folder. Each asset kind registers a loader; a missing asset is an error
// that names it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Asset.h"

namespace engine {

class Assets {
 public:
  /// Makes an asset of one kind from its name; throws std::runtime_error when it cannot.
  using Loader = std::function<std::shared_ptr<Asset>(Assets&, const std::string& name)>;

  explicit Assets(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  /// The asset, loaded on first use; throws when the kind is unknown or loading fails.
  std::shared_ptr<Asset> load(const std::string& kind, const std::string& name);
  template <class T>
  std::shared_ptr<T> load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(load(T::kAssetKind, name));
  }
  /// Registers an asset made in code (generated tones, test fixtures).
  void add(const std::string& kind, std::shared_ptr<Asset> asset);
  const std::string& contentDir() const { return contentDir_; }

  static void registerLoader(const std::string& kind, Loader loader);

 private:
  std::string contentDir_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

#define ENGINE_REGISTER_ASSET_LOADER(Kind, fn)                                                   \
  namespace {                                                                                    \
  [[maybe_unused]] const bool registered_loader_##Kind = (::engine::Assets::registerLoader(#Kind, fn), true); \
  }

}  // namespace engine
