/*
 * Hands JSON text straight to SceneFileParser::parse and inspects the SceneDescription it fills,
 * with no scene file on disk and no nodes built. One test follows a valid tree down to its
 * keyframes, another shows mistakes that cost a single property, and the last shows mistakes that
 * cost the whole file. A skipped property leaves parse true with a log line behind, while a
 * refused file gives false and an error text.
 */
#include "ccb/SceneFileParser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestEnvironment.h"

namespace {

using engine::ccb::AnimatedProperty;
using engine::ccb::Easing;
using engine::ccb::PropertyKind;
using engine::ccb::SceneDescription;
using engine::ccb::SceneFileParser;

// The checks index into the result, so they depend on the order of the keys in the text.
// Structural keys such as class, member, custom and animations go to fields of their own and do
// not count as properties.
TEST(SceneFileParserTest, ReadsTheTreeWithPropertiesInFileOrder) {
    const std::string text = R"({
      "version": 1,
      "spriteSheets": ["ui/sheet.plist"],
      "sequences": [{"name": "show", "duration": 1.0}, {"name": "hide", "duration": 0}],
      "autoPlay": "show",
      "root": {
        "class": "Layer", "customClass": "Screen", "tag": 7, "position": [1, 2],
        "children": [
          {"class": "LabelTTF", "customClass": "ShadowLabel", "member": "m_title",
           "fontName": "a.ttf", "text": "Hi", "hAlign": "right", "scale": [2, 3],
           "custom": {"shadowOffset": "2,2", "shadowOpacity": 120, "autoImages": true},
           "animations": {"show": {"opacity": [{"time": 0.5, "value": 255},
                                               {"time": 0, "value": 0, "easing": "easeOut"}]}}},
          {"class": "File", "file": "Popup.ccbi", "member": "popup"},
          {"class": "MenuItemImage", "selector": "onPlay", "normalImage": "Play.png"}
        ]
      }
    })";
    SceneDescription scene;
    std::string error;
    ASSERT_TRUE(SceneFileParser::parse(text, "t.ccbi", &scene, &error)) << error;

    EXPECT_EQ(scene.spriteSheets, std::vector<std::string>{"ui/sheet.plist"});
    ASSERT_EQ(scene.sequences.size(), 2u);
    EXPECT_EQ(scene.sequences[0].name, "show");
    EXPECT_FLOAT_EQ(scene.sequences[0].duration, 1.0f);
    EXPECT_EQ(scene.autoPlay, "show");

    const auto& root = scene.root;
    EXPECT_EQ(root.className, "Layer");
    EXPECT_EQ(root.customClass, "Screen");
    ASSERT_EQ(root.properties.size(), 2u);
    EXPECT_EQ(root.properties[0].name, "tag");
    EXPECT_EQ(root.properties[0].integer, 7);
    EXPECT_EQ(root.properties[1].kind, PropertyKind::Point);
    ASSERT_EQ(root.children.size(), 3u);

    const auto& label = root.children[0];
    EXPECT_EQ(label.member, "m_title");
    EXPECT_EQ(label.where, "root/children[0]");
    ASSERT_EQ(label.properties.size(), 4u);
    // fontName, text, hAlign and scale give the four entries. The kind follows from the key, so
    // two JSON strings become FontTTF and Text, and the alignment name is already a number here.
    EXPECT_EQ(label.properties[0].kind, PropertyKind::FontTTF);
    EXPECT_EQ(label.properties[1].kind, PropertyKind::Text);
    EXPECT_EQ(label.properties[2].integer, 2);  // right
    EXPECT_FLOAT_EQ(label.properties[3].point.y, 3.0f);
    ASSERT_EQ(label.custom.size(), 3u);
    // Custom keys take their kind from the JSON value: a string, a whole number and a boolean give
    // String, Integer and Check. "2,2" stays text and is not split into a point.
    EXPECT_EQ(label.custom[0].kind, PropertyKind::String);
    EXPECT_EQ(label.custom[0].text, "2,2");
    EXPECT_EQ(label.custom[1].kind, PropertyKind::Integer);
    EXPECT_EQ(label.custom[2].kind, PropertyKind::Check);
    ASSERT_EQ(label.tracks.size(), 1u);
    EXPECT_EQ(label.tracks[0].property, AnimatedProperty::Opacity);
    ASSERT_EQ(label.tracks[0].keyframes.size(), 2u);
    // Sorted by time.
    EXPECT_FLOAT_EQ(label.tracks[0].keyframes[0].time, 0.0f);
    // The text lists time 0.5 before time 0; the easing was written on the time 0 keyframe and has
    // to move to the front with it.
    EXPECT_EQ(label.tracks[0].keyframes[0].easing, Easing::EaseOut);

    EXPECT_EQ(root.children[1].file, "Popup.ccbi");
    EXPECT_EQ(root.children[2].selector, "onPlay");
    EXPECT_EQ(root.children[2].properties[0].kind, PropertyKind::SpriteFrame);
}

// Three known keys carry bad values: 300 is too large for an opacity, the colour has two parts
// instead of three, and visible is a string. Each is dropped with its own log line, which leaves
// rotation. Inside custom, 1.5 is not a whole number, so weight goes and ok stays.
TEST(SceneFileParserTest, SkipsPropertiesOfTheWrongShapeAndUnknownKeys) {
    zozi_test::LogCapture log;
    const std::string text = R"({"version": 1, "root": {"class": "Sprite",
        "opacity": 300, "color": [1, 2], "visible": "yes", "colour": [1, 2, 3],
        "rotation": 45, "custom": {"weight": 1.5, "ok": 3}}})";
    SceneDescription scene;
    ASSERT_TRUE(SceneFileParser::parse(text, "t.ccbi", &scene));
    ASSERT_EQ(scene.root.properties.size(), 1u);
    EXPECT_EQ(scene.root.properties[0].name, "rotation");
    ASSERT_EQ(scene.root.custom.size(), 1u);
    EXPECT_EQ(scene.root.custom[0].name, "ok");
    EXPECT_EQ(log.count("has the wrong value"), 3u);
    EXPECT_TRUE(log.contains("unknown property \"colour\""));
    EXPECT_TRUE(log.contains("custom property \"weight\""));
}

TEST(SceneFileParserTest, RefusesFilesItCannotUse) {
    std::string deep = R"({"class": "Node"})";
    // Starting from one node, the loop wraps kMaxDepth + 1 parents around it, so the finished
    // chain is kMaxDepth + 2 nodes deep and passes the limit whatever its value.
    for (int i = 0; i < SceneFileParser::kMaxDepth + 1; ++i) {
        deep = R"({"class": "Node", "children": [)" + deep + "]}";
    }
    // The reason in why also labels a failed check. A colour of two parts was merely skipped as a
    // property above, yet as a keyframe value it refuses the file.
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, "},
        {"no version", R"({"root": {"class": "Node"}})"},
        {"no root", R"({"version": 1})"},
        {"root not an object", R"({"version": 1, "root": []})"},
        {"node without class", R"({"version": 1, "root": {"tag": 1}})"},
        {"children not an array", R"({"version": 1, "root": {"class": "Node", "children": {}}})"},
        {"File without file", R"({"version": 1, "root": {"class": "File"}})"},
        {"file on another kind", R"({"version": 1, "root": {"class": "Node", "file": "a"}})"},
        {"duplicate sequence",
         R"({"version": 1, "sequences": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}],
             "root": {"class": "Node"}})"},
        {"negative duration",
         R"({"version": 1, "sequences": [{"name": "a", "duration": -1}], "root": {"class": "Node"}})"},
        {"autoPlay unknown", R"({"version": 1, "autoPlay": "x", "root": {"class": "Node"}})"},
        {"animation of unknown sequence",
         R"({"version": 1, "root": {"class": "Node",
             "animations": {"x": {"position": [{"time": 0, "value": [0, 0]}]}}}})"},
        {"property not animatable",
         R"({"version": 1, "sequences": [{"name": "a", "duration": 1}], "root": {"class": "Node",
             "animations": {"a": {"tag": [{"time": 0, "value": 1}]}}}})"},
        {"keyframe without time",
         R"({"version": 1, "sequences": [{"name": "a", "duration": 1}], "root": {"class": "Node",
             "animations": {"a": {"position": [{"value": [0, 0]}]}}}})"},
        {"keyframe of the wrong value",
         R"({"version": 1, "sequences": [{"name": "a", "duration": 1}], "root": {"class": "Node",
             "animations": {"a": {"color": [{"time": 0, "value": [0, 0]}]}}}})"},
        {"nested too deeply", R"({"version": 1, "root": )" + deep + "}"},
    };
    for (const auto& c : cases) {
        // A fresh scene per case keeps one result from reaching the next, and the last check shows
        // that a refusal leaves no half-read root behind, even when the fault lies deep in the
        // tree.
        SceneDescription scene;
        std::string error;
        EXPECT_FALSE(SceneFileParser::parse(c.text, "t.ccbi", &scene, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_TRUE(scene.root.className.empty()) << c.why;
    }
}

}  // namespace
