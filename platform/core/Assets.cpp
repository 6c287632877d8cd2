/*
 * Makes each asset through its kind's loader and keeps the result. The loader table is
 * program-wide; each library has its own cache.
 */
#include "platform/core/Assets.h"

#include <stdexcept>

namespace engine {

namespace {
// Built on first use, because registration runs during static initialisation, in no fixed order
// between source files.
std::map<std::string, Assets::Loader>& loaders() {
  static std::map<std::string, Assets::Loader> all;
  return all;
}
}  // namespace

void Assets::registerLoader(const std::string& kind, Loader loader) { loaders()[kind] = std::move(loader); }

std::shared_ptr<Asset> Assets::load(const std::string& kind, const std::string& name) {
  auto key = std::make_pair(kind, name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders().find(kind);
  if (loader == loaders().end()) throw std::runtime_error("no loader for assets of kind " + kind);
  std::shared_ptr<Asset> asset = loader->second(*this, name);
  if (!asset) throw std::runtime_error(kind + " '" + name + "' not found");
  // Reached only on success, so a failed load is tried afresh next time.
  cache_[key] = asset;
  return asset;
}

void Assets::add(const std::string& kind, std::shared_ptr<Asset> asset) {
  cache_[std::make_pair(kind, asset->name())] = std::move(asset);
}

}  // namespace engine
