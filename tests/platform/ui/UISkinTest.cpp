// The UI skin file: palette colours in hex or as numbers, styles that take their colours from
// the palette, button states that stay apart, and faults that name the file and the field.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/UISkin.h"

using namespace engine;

namespace {

// Returns the message of the exception parse() throws, or an empty text if the skin was accepted,
// which then fails the check on the file name. The message is copied before the exception goes
// away.
std::string faultOf(const std::string& text) {
  try {
    UISkin::parse("Test", text, "skins/Test.json");
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The palette mixes the forms a colour may take: six hex digits, eight with alpha last, and an
// array of numbers. In the title, colorBottom is deliberately placed before color, and reading
// color afterwards must not overwrite it.
TEST(UISkinTest, StylesTakeTheirColoursFromThePalette) {
  auto skin = UISkin::parse("Test", R"({
    "palette": {"go": "#33cc66", "goDark": [0.1, 0.5, 0.2], "ring": "#ffe14d80"},
    "styles": {"primary": {"fill": "go", "fillBottom": "goDark", "border": "goDark", "borderWidth": 3,
                           "cornerRadius": 24, "shadow": 6, "gloss": 0.5},
               "tab": {"fill": "go", "cornerRadius": "pill"}},
    "focus": {"color": "ring", "width": 5},
    "title": {"colorBottom": "goDark", "color": "go", "outlineWidth": 4}})",
                            "skins/Test.json");
  const UIStyle* primary = skin->style("primary");
  ASSERT_NE(primary, nullptr);
  // 0x33 is 51, and 51 / 255 is 0.2; the green part 0xcc comes to 0.8 in the same way.
  EXPECT_NEAR(primary->fill.r, 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(primary->fill.g, 0xcc / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(primary->fillBottom.g, 0.5f);
  EXPECT_FLOAT_EQ(primary->borderWidth, 3);
  EXPECT_FLOAT_EQ(primary->cornerRadius, 24);
  const UIStyle* tab = skin->style("tab");
  ASSERT_NE(tab, nullptr);
  // The word "pill" is stored as a marker value in the radius field, so code that uses
  // cornerRadius has to test for kPill before treating it as a length.
  EXPECT_EQ(tab->cornerRadius, UIStyle::kPill);
  EXPECT_EQ(tab->fillBottom, tab->fill) << "a style without a gradient is one colour";
  // An unknown style gives null and not a fallback, so callers have to check.
  EXPECT_EQ(skin->style("missing"), nullptr);
  EXPECT_NEAR(skin->focusColor.a, 0x80 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(skin->focusWidth, 5);
  EXPECT_FLOAT_EQ(skin->titleBottom.g, 0.5f) << "the title's bottom colour holds whatever the key order";
  EXPECT_NEAR(skin->titleTop.g, 0xcc / 255.0f, 1e-6f);
}

// Each text holds one fault, and the message has to lead to it by a dotted path such as
// styles.b.fill. Numbers are tested against the float range before a field's own limits: a shadow
// of -2 breaks the limit, while -1e300 is reported as out of the float range.
TEST(UISkinTest, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message, after the file name
  } cases[] = {
      {R"({"palette": {"a": "#12345"}})", "palette.a: a colour is"},
      {R"({"palette": {"a": "#12zz56"}})", "palette.a: \"#12zz56\" is not a hex colour"},
      {R"({"palette": {"a": [1, 2, 0]}})", "palette.a: a colour's parts lie in 0..1"},
      {R"({"palette": ["#ffffff"]})", "palette: an object"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"fill": "c"}}})", "styles.b.fill: no colour \"c\" in the palette"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"border": "a"}}})", "styles.b: no fill colour"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"fill": "a", "shadow": -2}}})", "styles.b.shadow: must lie in"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"fill": "a", "cornerRadius": "round"}}})",
       "styles.b.cornerRadius: a number"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"fill": "a", "glow": 1}}})", "styles.b.glow: unknown field"},
      {R"({"button": {"hoverLighten": 2}})", "button.hoverLighten: must lie in"},
      {R"({"palette": {"a": [1, 1e39, 0]}})", "palette.a: 1e+39 is out of the float range"},
      {R"({"palette": {"a": "#ffffff"}, "styles": {"b": {"fill": "a", "shadow": -1e300}}})",
       "styles.b.shadow: -1e+300 is out of the float range"},
      {R"({"focus": {"color": "nowhere"}})", "focus.color: no colour \"nowhere\""},
      {R"({"title": {"font": ""}})", "title.font: a font file's path"},
      {R"({"colours": {}})", "colours: unknown field"},
      {R"([1, 2])", "one JSON object"},
      {R"({"palette": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string fault = faultOf(c.text);
    // rfind with position 0 can match at the very start alone, so this checks that the message
    // begins with the file's path.
    EXPECT_EQ(fault.rfind("skins/Test.json: ", 0), 0u) << c.text << " -> " << fault;
    EXPECT_NE(fault.find(c.expected), std::string::npos) << c.text << " -> " << fault;
  }
}

// The fill #4080c0 has parts 64, 128 and 192, which add up to 384 / 255, about 1.51. Hovered must
// therefore come out above 1.71 and pressed below 1.31, differences large enough to be seen.
TEST(UISkinTest, EachButtonStateLooksDifferentAndPressedSinks) {
  auto skin = UISkin::parse("Test", R"({
    "palette": {"fill": "#4080c0", "edge": "#204060"},
    "styles": {"b": {"fill": "fill", "border": "edge", "borderWidth": 2, "shadow": 6, "gloss": 0.6}},
    "button": {"hoverLighten": 0.2, "pressedDarken": 0.25, "pressedSink": 4, "disabledAlpha": 0.5}})",
                            "skins/Test.json");
  const UIStyle& base = *skin->style("b");
  // A plain sum of the colour parts without alpha, enough to compare shades of one colour.
  auto brightness = [](const Color& c) { return c.r + c.g + c.b; };
  UIStyle normal = skin->buttonLook(base, UIButtonState::Normal);
  UIStyle hovered = skin->buttonLook(base, UIButtonState::Hovered);
  UIStyle pressed = skin->buttonLook(base, UIButtonState::Pressed);
  UIStyle disabled = skin->buttonLook(base, UIButtonState::Disabled);
  EXPECT_EQ(normal.fill, base.fill);
  EXPECT_GT(brightness(hovered.fill), brightness(normal.fill) + 0.2f);
  EXPECT_LT(brightness(pressed.fill), brightness(normal.fill) - 0.2f);
  // The shadow of 6 loses the sink of 4 and leaves 2.
  EXPECT_FLOAT_EQ(pressed.shadow, base.shadow - 4) << "a held button sinks towards its shadow";
  EXPECT_FLOAT_EQ(disabled.fill.a, 0.5f);
  EXPECT_FLOAT_EQ(disabled.shadow, 0);
  // Disabled goes towards grey: its colour parts lie closer together than the normal one's.
  auto spread = [](const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  // The normal fill spreads over (192 - 64) / 255, about 0.5, so the disabled one must stay under
  // 0.3.
  EXPECT_LT(spread(disabled.fill), spread(normal.fill) * 0.6f);
  EXPECT_EQ(hovered.border.a, 1.0f) << "states keep each colour's alpha";
}

}  // namespace
