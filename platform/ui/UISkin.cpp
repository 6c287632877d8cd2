/*
 * Reads a skin from JSON into checked, ready-to-use values and works out how a button's style
 * changes with its state. The loader hands the file's text to parse(), which reads the palette
 * first and then the other sections, whose colours are looked up in it by name. Faults travel up
 * as exceptions: each nested eachField() adds its key to the path, and parse() puts the source
 * name in front. buttonLook() changes a copy, so the stored styles stay as they were loaded.
 */
#include "platform/ui/UISkin.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonAssetFile.h"
#include "platform/io/Files.h"
#include "platform/io/JsonNumber.h"

namespace engine {

namespace {

using nlohmann::json;

// Gives -1 for a character that is not a hex digit, which the caller turns into an error.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with parts in 0..1.
Color readPaletteColor(const json& j) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw std::runtime_error("a colour is \"#rrggbb\" or \"#rrggbbaa\"");
    float parts[4] = {1, 1, 1, 1};
    // Steps over the digit pairs after the '#'; the condition ends the loop after three pairs for
    // 7 characters and four for 9. "#ff8000" gives 255, 128 and 0, so about 1, 0.5 and 0, and
    // alpha keeps its 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) throw std::runtime_error("\"" + s + "\" is not a hex colour");
      parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw std::runtime_error("a colour is \"#rrggbb\" or [r, g, b, a]");
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw std::runtime_error("a colour's parts are numbers");
    float v = floatFromJson(j[i]);
    // Parts outside the range are refused, not clamped, so [255, 0, 0] is an error.
    if (!std::isfinite(v) || v < 0 || v > 1) throw std::runtime_error("a colour's parts lie in 0..1");
    parts[i] = v;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

// Both bounds are allowed values. The error message leaves out the field's name because
// eachField() adds it on the way up.
float readNumber(const json& j, float lo, float hi) {
  if (!j.is_number()) throw std::runtime_error(std::string("a number, not ") + j.type_name());
  float v = floatFromJson(j);
  if (!std::isfinite(v) || v < lo || v > hi)
    throw std::runtime_error("must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

// A fault in a field: the path of the field inside the file (dotted) and what is wrong.
struct FieldError : std::runtime_error {
  FieldError(std::string path, const std::string& what) : std::runtime_error(what), path(std::move(path)) {}
  std::string path;
};

// Runs `read` for each key of object `j`; a fault gets the key put in front of its path.
void eachField(const json& j, const std::function<void(const std::string&, const json&)>& read) {
  if (!j.is_object()) throw std::runtime_error(std::string("an object, not ") + j.type_name());
  for (auto& [key, value] : j.items()) {
    try {
      read(key, value);
    } catch (const FieldError& e) {
      // FieldError has to be caught before its base std::exception, or the path gathered so far
      // would be lost. A fault in a style's gloss starts as "gloss", becomes "primary.gloss" one
      // level up and "styles.primary.gloss" at the top.
      throw FieldError(key + "." + e.path, e.what());
    } catch (const std::exception& e) {
      throw FieldError(key, e.what());
    }
  }
}

}  // namespace

// Clamping t keeps the result between the two colours. The target's alpha is ignored, so a fully
// transparent colour stays invisible whatever it is mixed with.
Color mixColor(const Color& c, const Color& target, float t) {
  t = Mathf::Clamp01(t);
  return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t, c.a};
}

// The pointer leads into this skin's map, so it must not be used after the skin or that entry is
// gone.
const UIStyle* UISkin::style(const std::string& name) const {
  auto it = styles.find(name);
  return it == styles.end() ? nullptr : &it->second;
}

UIStyle UISkin::buttonLook(const UIStyle& style, UIButtonState state) const {
  UIStyle look = style;
  auto both = [&](const Color& target, float t) {
    look.fill = mixColor(look.fill, target, t);
    look.fillBottom = mixColor(look.fillBottom, target, t);
    look.border = mixColor(look.border, target, t);
  };
  switch (state) {
    case UIButtonState::Normal: break;
    case UIButtonState::Hovered: both(Color::white(), hoverLighten); break;
    case UIButtonState::Pressed:
      both(Color::black(), pressedDarken);
      // The shadow shrinks by the sink but stops at zero: with a sink of 4, a shadow of 6 becomes
      // 2 and one of 3 becomes 0.
      look.shadow = std::max(0.0f, look.shadow - pressedSink);
      look.gloss *= 0.5f;
      break;
    case UIButtonState::Disabled: {
      auto grey = [&](const Color& c) {
        // Weighs the channels by how bright they look. Opaque red has a grey of 0.3; with
        // disabledGrey at 0.6 its red falls to 0.58, green and blue rise to 0.18, and a
        // disabledAlpha of 0.45 leaves that as its alpha.
        float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        Color g = mixColor(c, Color{l, l, l, c.a}, disabledGrey);
        g.a *= disabledAlpha;
        return g;
      };
      look.fill = grey(look.fill);
      look.fillBottom = grey(look.fillBottom);
      look.border = grey(look.border);
      look.shadow = 0;
      break;
    }
  }
  return look;
}

// Throws std::runtime_error on any fault, so a caller gets either a complete skin or none. Keys
// left out of the file keep the defaults of UISkin and UIStyle.
std::shared_ptr<UISkin> UISkin::parse(const std::string& name, const std::string& text, const std::string& source) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(source + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(source + ": the file holds one JSON object, not " + j.type_name());
  auto skin = std::make_shared<UISkin>(name);

  try {
  // The palette first: everything else names its colours.
  if (j.contains("palette"))
    eachField(json{{"palette", j["palette"]}}, [&](const std::string&, const json& p) {
      // The object with the single key "palette" around the section puts that key into error
      // paths, as in "palette.primary". A direct call on the section would report only "primary".
      eachField(p, [&](const std::string& key, const json& v) { skin->palette[key] = readPaletteColor(v); });
    });
  // Takes only names found in the palette, so a hex value written straight into a style is refused
  // unless the palette has an entry of that name.
  auto colour = [&](const json& v) {
    if (!v.is_string()) throw std::runtime_error("a palette colour's name");
    auto it = skin->palette.find(v.get<std::string>());
    if (it == skin->palette.end()) throw std::runtime_error("no colour \"" + v.get<std::string>() + "\" in the palette");
    return it->second;
  };

  eachField(j, [&](const std::string& key, const json& v) {
    // Already read above; without this return the key would fall through to the unknown field
    // error.
    if (key == "palette") return;
    if (key == "styles") {
      eachField(v, [&](const std::string& styleName, const json& s) {
        UIStyle style;
        // Records whether the file gave a bottom colour, because the default white cannot be told
        // from a white that was asked for.
        bool bottomSet = false;
        eachField(s, [&](const std::string& field, const json& f) {
          if (field == "fill") style.fill = colour(f);
          else if (field == "fillBottom") style.fillBottom = colour(f), bottomSet = true;
          else if (field == "border") style.border = colour(f);
          else if (field == "borderWidth") style.borderWidth = readNumber(f, 0, 64);
          else if (field == "cornerRadius") {
            // kPill is negative and the numeric range starts at 0, so no number in a file can be
            // mistaken for it.
            if (f.is_string() && f.get<std::string>() == "pill") style.cornerRadius = UIStyle::kPill;
            else style.cornerRadius = readNumber(f, 0, 1000);
          } else if (field == "shadow") style.shadow = readNumber(f, 0, 64);
          else if (field == "gloss") style.gloss = readNumber(f, 0, 1);
          else throw std::runtime_error("unknown field");
        });
        // Checked once all fields are read, outside the inner eachField(), so the error path ends
        // at the style's name.
        if (!s.contains("fill")) throw std::runtime_error("no fill colour");
        // A style without a bottom colour becomes a flat fill.
        if (!bottomSet) style.fillBottom = style.fill;
        skin->styles[styleName] = style;
      });
    } else if (key == "button") {
      eachField(v, [&](const std::string& field, const json& f) {
        if (field == "hoverLighten") skin->hoverLighten = readNumber(f, 0, 1);
        else if (field == "pressedDarken") skin->pressedDarken = readNumber(f, 0, 1);
        else if (field == "pressedSink") skin->pressedSink = readNumber(f, 0, 64);
        else if (field == "disabledAlpha") skin->disabledAlpha = readNumber(f, 0, 1);
        else if (field == "disabledGrey") skin->disabledGrey = readNumber(f, 0, 1);
        else throw std::runtime_error("unknown field");
      });
    } else if (key == "focus") {
      eachField(v, [&](const std::string& field, const json& f) {
        if (field == "color") skin->focusColor = colour(f);
        else if (field == "outline") skin->focusOutline = colour(f);
        else if (field == "width") skin->focusWidth = readNumber(f, 1, 64);
        else if (field == "gap") skin->focusGap = readNumber(f, 0, 64);
        else throw std::runtime_error("unknown field");
      });
    } else if (key == "title") {
      eachField(v, [&](const std::string& field, const json& f) {
        if (field == "font") {
          if (!f.is_string() || f.get<std::string>().empty()) throw std::runtime_error("a font file's path in the content folder");
          // Only the type and emptiness are checked here, since parse() does not touch the disk;
          // loadSkin() looks for the file.
          skin->titleFont = f.get<std::string>();
        } else if (field == "color") skin->titleTop = skin->titleBottom = colour(f);
        else if (field == "colorBottom") skin->titleBottom = colour(f);
        else if (field == "outline") skin->titleOutline = colour(f);
        else if (field == "outlineWidth") skin->titleOutlineWidth = readNumber(f, 0, 32);
        else throw std::runtime_error("unknown field");
      });
      // A gradient's bottom given before its top would be overwritten by "color" above.
      if (v.contains("colorBottom")) skin->titleBottom = colour(v["colorBottom"]);
    } else {
      throw std::runtime_error("unknown field");
    }
  });
  } catch (const FieldError& e) {
    // eachField() has turned every standard exception from reading a section into a FieldError, so
    // this one catch covers them all. The message then reads source, path and reason, separated by
    // colons.
    throw std::runtime_error(source + ": " + e.path + ": " + e.what());
  }
  return skin;
}

namespace {

std::shared_ptr<Asset> loadSkin(Assets& assets, const std::string& name) {
  JsonAssetFile file(assets, "UISkin", "skins", name);
  auto skin = UISkin::parse(name, file.text(), file.path());
  // An empty path is allowed and skips the check. A missing font file fails the load here, with
  // the skin's path in the message.
  if (!skin->titleFont.empty() && !Files::Exists(Files::Join(assets.contentDir(), skin->titleFont)))
    throw std::runtime_error(file.path() + ": title.font: " + skin->titleFont + " does not exist");
  return skin;
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(UISkin, loadSkin)

}  // namespace engine
