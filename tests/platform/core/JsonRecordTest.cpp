/*
 * Pins down how records are turned into JSON text and read back over an existing record. Small
 * record types list their fields in reflect, and both directions work from that list. Bad text or
 * a wrong value comes back as a false result with an error message and leaves the record
 * untouched, while a record type that holds an asset reference throws std::invalid_argument. The
 * error wording and the exact layout are compared as strings, so changing either means changing
 * these tests.
 */
#include "platform/core/JsonRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Asset.h"
#include "platform/core/EnumValues.h"

using engine::Color;
using engine::JsonRecord;
using engine::RecordBuilder;
using engine::Vector3;

namespace {

enum class Mode : int32_t { First = 0, Second = 1, Third = 2 };

}  // namespace

// An explicit specialization has to stand in a namespace that encloses engine, so the unnamed
// namespace is closed before it and opened again after. The reader accepts just the values listed
// here: 7 is refused with "none of the values of this enum: 0, 1, 2".
template <>
struct engine::EnumValues<Mode> : engine::EnumValueList<Mode::First, Mode::Second, Mode::Third> {};

namespace {

struct Car {
  static constexpr const char* kRecordName = "Car";
  std::string Name;
  // True by default, so a car read without "Lock" can be told from one whose flag was merely
  // zeroed.
  bool Lock = true;
  static void reflect(RecordBuilder<Car>& r) { r.field("Name", &Car::Name).field("Lock", &Car::Lock); }
  bool operator==(const Car&) const = default;
};

// Declared in an order that is not alphabetical, so the output order shows which one wins.
struct Sample {
  // Appears in error messages for the whole record, as in "expected a JSON object (Sample), got
  // array".
  static constexpr const char* kRecordName = "Sample";
  bool zeta = false;
  int count = 1;
  float speed = 2.5f;
  std::string label = "x";
  Mode mode = Mode::Second;
  std::vector<Car> cars;
  Vector3 position{1, 2, 3};
  Color tint;
  Car favourite;
  std::vector<int> numbers;
  static void reflect(RecordBuilder<Sample>& r) {
    r.field("zeta", &Sample::zeta)
        .field("count", &Sample::count)
        .field("speed", &Sample::speed)
        .field("label", &Sample::label)
        .field("mode", &Sample::mode)
        .field("cars", &Sample::cars)
        .field("position", &Sample::position)
        .field("tint", &Sample::tint)
        .field("favourite", &Sample::favourite)
        .field("numbers", &Sample::numbers);
  }
  // Compares member by member, so one check shows that a failed read changed no field.
  bool operator==(const Sample&) const = default;
};

struct Clip : engine::Asset {
  static constexpr const char* kAssetKind = "AudioClip";
  using Asset::Asset;
};

// The plain field beside the reference shows that the error picks out the offending field by name.
struct WithReference {
  static constexpr const char* kRecordName = "WithReference";
  int n = 0;
  std::shared_ptr<Clip> target;
  static void reflect(RecordBuilder<WithReference>& r) {
    r.field("n", &WithReference::n).field("target", &WithReference::target);
  }
};

// Reaches the reference only through a list element, which tests the path built for nested fields.
struct Holder {
  std::vector<WithReference> inner;
  static void reflect(RecordBuilder<Holder>& r) { r.field("inner", &Holder::inner); }
};

}  // namespace

TEST(JsonRecord, WritesDeclaredOrderWithFourSpaceIndentation) {
  Sample s;
  s.cars = {{"Jeep", false}, {"Buggy", true}};
  // 0.1f widened to double would print as 0.10000000149011612; the expected "0.1" is the shortest
  // text that reads back as the same float. Whole floats keep their ".0", and the enum is written
  // as its number.
  s.speed = 0.1f;
  s.mode = Mode::Third;
  EXPECT_EQ(JsonRecord::toJson(s),
            "{\n"
            "    \"zeta\": false,\n"
            "    \"count\": 1,\n"
            "    \"speed\": 0.1,\n"
            "    \"label\": \"x\",\n"
            "    \"mode\": 2,\n"
            "    \"cars\": [\n"
            "        {\n"
            "            \"Name\": \"Jeep\",\n"
            "            \"Lock\": false\n"
            "        },\n"
            "        {\n"
            "            \"Name\": \"Buggy\",\n"
            "            \"Lock\": true\n"
            "        }\n"
            "    ],\n"
            "    \"position\": {\n"
            "        \"x\": 1.0,\n"
            "        \"y\": 2.0,\n"
            "        \"z\": 3.0\n"
            "    },\n"
            "    \"tint\": {\n"
            "        \"r\": 1.0,\n"
            "        \"g\": 1.0,\n"
            "        \"b\": 1.0,\n"
            "        \"a\": 1.0\n"
            "    },\n"
            "    \"favourite\": {\n"
            "        \"Name\": \"\",\n"
            "        \"Lock\": true\n"
            "    },\n"
            "    \"numbers\": []\n"
            "}");
}

TEST(JsonRecord, RoundTripsEveryKindOfValue) {
  Sample s;
  s.zeta = true;
  // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
  // literal.
  s.count = -2147483647 - 1;
  s.speed = 1.0f / 3.0f;
  // Mixes a two-byte UTF-8 letter with a quote, a backslash and a newline, which need escaping in
  // JSON.
  s.label = "Zo\xc3\xab \"q\" \\ \n";
  s.mode = Mode::First;
  s.cars = {{"A", false}, {"", true}};
  s.position = {-0.5f, 1e-7f, 3e10f};
  s.tint = Color{0.2f, 0.4f, 0.6f, 0.8f};
  s.favourite = {"B", false};
  s.numbers = {3, 1, 2};
  Sample back;
  ASSERT_TRUE(JsonRecord::fromJsonOverwrite(JsonRecord::toJson(s), back));
  EXPECT_EQ(back, s);
  EXPECT_EQ(JsonRecord::toJson(back), JsonRecord::toJson(s));
}

TEST(JsonRecord, PresentMembersReplaceMissingKeepAndUnknownAreIgnored) {
  Sample s;
  s.label = "kept";
  // Three old cars against one in the text: a reader that overwrote by index would leave old2 and
  // old3 behind.
  s.cars = {{"old1", true}, {"old2", true}, {"old3", true}};
  s.favourite = {"Fav", false};
  auto result = JsonRecord::fromJsonOverwrite(
      R"({"count": 7, "unknown": {"deep": [1, 2]}, "cars": [{"Name": "new"}], "favourite": {"Lock": true},
          "position": {"y": 9}, "zeta": true})",
      s);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(s.count, 7);
  EXPECT_TRUE(s.zeta);
  EXPECT_EQ(s.label, "kept");
  EXPECT_EQ(s.speed, 2.5f);
  ASSERT_EQ(s.cars.size(), 1u) << "an array replaces the list";
  EXPECT_EQ(s.cars[0], (Car{"new", true})) << "a new element starts from its defaults";
  EXPECT_EQ(s.favourite, (Car{"Fav", true})) << "a nested record is overwritten member by member";
  EXPECT_EQ(s.position, Vector3(1, 9, 3));
}

TEST(JsonRecord, TypeMismatchNamesTheFieldAndChangesNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text is a complete object with one wrong value. The two range cases lie just one outside
  // the int limits, and "cars[1].Lock" shows that indices count from 0 and that a good first
  // element does not hide a bad second.
  const Case cases[] = {
      {R"({"zeta": 1})", "field \"zeta\": expected true or false, got integer"},
      {R"({"count": "7"})", "field \"count\": expected integer, got string"},
      {R"({"count": 1.5})", "field \"count\": expected integer, got number"},
      {R"({"count": 2147483648})", "field \"count\": 2147483648 is out of the 32-bit range"},
      {R"({"count": -2147483649})", "field \"count\": -2147483649 is out of the 32-bit range"},
      {R"({"speed": "fast"})", "field \"speed\": expected number, got string"},
      {R"({"label": null})", "field \"label\": expected string, got null"},
      {R"({"mode": "Third"})", "field \"mode\": expected integer (enum), got string"},
      {R"({"mode": 7})", "field \"mode\": 7 is none of the values of this enum: 0, 1, 2"},
      {R"({"cars": {}})", "field \"cars\": expected array (list of Car), got object"},
      {R"({"cars": [{"Name": "a"}, {"Lock": "no"}]})", "field \"cars[1].Lock\": expected true or false, got string"},
      {R"({"favourite": []})", "field \"favourite\": expected object (Car), got array"},
      {R"({"position": {"x": true}})", "field \"position.x\": expected number, got boolean"},
      {R"({"numbers": [1, "2"]})", "field \"numbers[1]\": expected integer, got string"},
  };
  for (const Case& c : cases) {
    Sample s;
    // 42 is neither the default 1 nor the 5 in the text, so both a reset and a half-finished read
    // would show.
    s.count = 42;
    s.cars = {{"keep", false}};
    // Skipping the opening brace of the case puts a valid count in front of the bad field, as in
    // {"count": 5,"zeta": 1}. In the cases on count itself the key then occurs twice, and the
    // expected messages rely on the later one winning.
    auto result = JsonRecord::fromJsonOverwrite(std::string(R"({"count": 5,)") + (c.text + 1), s);
    EXPECT_FALSE(result) << c.text;
    EXPECT_EQ(result.error, c.message) << c.text;
    Sample expected;
    expected.count = 42;
    expected.cars = {{"keep", false}};
    EXPECT_EQ(s, expected) << "a failed read leaves the record as it was: " << c.text;
  }
}

TEST(JsonRecord, UnparsableTextGivesTheParsersReason) {
  Sample s;
  // In turn: empty text, an unclosed object, a trailing comma, a bare word and a byte that is not
  // valid UTF-8.
  for (const char* text : {"", "{", "{\"count\": 1,}", "not json", "{\"label\": \"\xff\"}"}) {
    auto result = JsonRecord::fromJsonOverwrite(text, s);
    EXPECT_FALSE(result) << text;
    EXPECT_NE(result.error.find("parse error"), std::string::npos) << result.error;
  }
  // This text parses, so the refusal comes from the check on the root's type instead of the
  // parser.
  auto array = JsonRecord::fromJsonOverwrite("[1]", s);
  EXPECT_EQ(array.error, "expected a JSON object (Sample), got array");
  EXPECT_EQ(s, Sample{});
}

TEST(JsonRecord, InvalidUtf8IsReplacedNotThrown) {
  Sample s;
  s.label = "bad \xff\xfe end";
  std::string text;
  ASSERT_NO_THROW(text = JsonRecord::toJson(s));
  // The three bytes are U+FFFD, the replacement character. With it the text is valid UTF-8 again
  // and can be read back, whereas a raw \xff is a parse error.
  EXPECT_NE(text.find("bad \xef\xbf\xbd"), std::string::npos) << text;
  Sample back;
  ASSERT_TRUE(JsonRecord::fromJsonOverwrite(text, back));
}

TEST(JsonRecord, ReferencesAreRefusedNamingTheField) {
  WithReference w;
  try {
    // The target is null here and still refused, so the field's type decides, not its value.
    JsonRecord::toJson(w);
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"target\""), std::string::npos) << e.what();
  }
  Holder h;
  try {
    // Neither the text nor the holder has an element, so the reference is found from the declared
    // fields alone. The empty brackets in "inner[].target" stand for any element, unlike the
    // numbered index of a value error.
    JsonRecord::fromJsonOverwrite("{}", h);
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"inner[].target\""), std::string::npos) << e.what();
  }
}
