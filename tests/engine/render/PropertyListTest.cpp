// Property lists as sheet packers and particle editors write them, and the sheet reader on top.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteSheetData.h"

using namespace engine;

namespace {

// Feeds property list text through PlistReader and checks the values that come out, then hands the
// same kind of tree to SpriteSheetData and ParticleConfig and checks the fields they fill. The
// tests need no engine or drawing context, since their input is text held in the code. Bad input
// is expected to give an empty value, a fallback or a false return, in some cases with a log line
// that LogCapture picks up. This sheet serves the format 2 test and ends with a frame of zero
// size.
const char* kSheetFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>jewel/block_1.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,62}}</string>
            <key>offset</key><string>{1,-2}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{3,5},{60,62}}</string>
            <key>sourceSize</key><string>{64,68}</string>
        </dict>
        <key>jewel/tall.png</key>
        <dict>
            <key>frame</key><string>{{100,0},{20,50}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{0,0},{20,50}}</string>
            <key>sourceSize</key><string>{20,50}</string>
        </dict>
        <key>broken.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{0,0}}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>size</key><string>{256,128}</string>
        <key>textureFileName</key><string>class_enginegame.png</string>
    </dict>
</dict>
</plist>)";

TEST(PropertyListTest, ReadsNestedValuesOfEveryType) {
    PlistValue root = PlistReader::parse(R"(<plist version="1.0"><dict>
        <key>name</key><string>glow</string>
        <key>count</key><integer>42</integer>
        <key>ratio</key><real>-0.25</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>list</key><array><integer>1</integer><string>two</string></array>
        <key>blob</key><data>aGVsbG8=</data>
    </dict></plist>)");
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["name"].asString(), "glow");
    EXPECT_EQ(root["count"].asInt(), 42);
    EXPECT_DOUBLE_EQ(root["ratio"].asDouble(), -0.25);
    EXPECT_TRUE(root["on"].asBool());
    // The fallback is true, so a false result proves that the stored value was read.
    EXPECT_FALSE(root["off"].asBool(true));
    ASSERT_EQ(root["list"].array().size(), 2u);
    EXPECT_EQ(root["list"].array()[1].asString(), "two");
    EXPECT_EQ(root["blob"].data(), "hello");
    // Absent keys read as the fallback rather than failing.
    EXPECT_EQ(root["missing"].asInt(7), 7);
    // Looking up a key in a string gives an absent value, not an error, so lookups can be chained
    // without checking each level.
    EXPECT_EQ(root["name"]["deeper"].asString(), "");
}

TEST(PropertyListTest, NumbersOutsideTheIntRangeAreClampedWithALogLine) {
    struct Case {
        const char* xml;
        int want;
        bool logged;
    };
    // The range is judged after the fraction is cut off: 2147483647.5 becomes 2147483647 and fits,
    // so nothing is logged, while 3000000000 is clamped. The lowest int is written as -2147483647
    // - 1 because 2147483648 itself does not fit an int.
    const std::vector<Case> cases = {
        {"<real>1e999</real>", 2147483647, true},
        {"<real>-1e999</real>", -2147483647 - 1, true},
        {"<real>3000000000</real>", 2147483647, true},
        {"<real>nan</real>", 9, true},  // no number at all: the caller's fallback
        {"<real>2147483647.5</real>", 2147483647, false},
        {"<real>-2147483648.9</real>", -2147483647 - 1, false},
        {"<integer>-42</integer>", -42, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // A fresh capture for each case, so a line logged by one cannot satisfy the next.
        LogCapture log;
        const PlistValue root =
            PlistReader::parse(std::string("<plist><dict><key>n</key>") + c.xml + "</dict></plist>");
        // Read before the log is checked, so that both the parse and the conversion have happened
        // by then.
        EXPECT_EQ(root["n"].asInt(9), c.want);
        EXPECT_EQ(log.contains("is outside the int range"), c.logged);
    }
}

TEST(PropertyListTest, RejectsTextThatIsNoPropertyList) {
    EXPECT_EQ(PlistReader::parse("not xml at all <").type(), PlistValue::Type::kNone);
    // Well-formed XML is not enough; the root has to be a plist.
    EXPECT_EQ(PlistReader::parse("<html><body/></html>").type(), PlistValue::Type::kNone);
    EXPECT_EQ(PlistReader::parse("").type(), PlistValue::Type::kNone);
}

TEST(PropertyListTest, RectAndPointStrings) {
    struct Case {
        const char* text;
        // Numbers fill x, y, w and h in that order and the ones that are absent stay 0, so
        // "{{7,8}}" gives a place without a size. Spaces after commas are allowed.
        PlistRect want;
    } cases[] = {
        {"{{2,4},{60,62}}", {2, 4, 60, 62}},
        {"{{-1.5, 3}, {10.25, 0}}", {-1.5f, 3, 10.25f, 0}},
        {"{{7,8}}", {7, 8, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlistRect r = parsePlistRect(c.text);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
    }
    PlistPoint p = parsePlistPoint("{1,-2}");
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, -2);
}

TEST(SpriteSheetDataTest, ReadsFramesRotationTrimAndTextureName) {
    SpriteSheetData sheet;
    ASSERT_TRUE(sheet.parse(PlistReader::parse(kSheetFormat2)));
    EXPECT_EQ(sheet.textureFileName, "class_enginegame.png");
    ASSERT_EQ(sheet.frames.size(), 2u) << "a frame without a size is skipped";
    const SpriteFrameData* block = nullptr;
    const SpriteFrameData* tall = nullptr;
    // Frames are found by name so that the test does not rest on their order. The pointers stay
    // good because the sheet is not changed afterwards.
    for (const auto& f : sheet.frames) {
        if (f.name == "jewel/block_1.png") block = &f;
        if (f.name == "jewel/tall.png") tall = &f;
    }
    ASSERT_TRUE(block && tall);
    EXPECT_FLOAT_EQ(block->x, 2);
    EXPECT_FLOAT_EQ(block->y, 4);
    EXPECT_FLOAT_EQ(block->width, 60);
    EXPECT_FLOAT_EQ(block->height, 62);
    // The trim explains the offset. The 60 wide picture starts 3 from the left of the 64 wide
    // original, leaving 1 on the right, so its centre lies (3 - 1) / 2 = 1 to the right.
    // Vertically 5 are cut above and 1 below, which puts the centre 2 lower, hence -2 with y up.
    EXPECT_FLOAT_EQ(block->offsetX, 1);
    EXPECT_FLOAT_EQ(block->offsetY, -2);
    EXPECT_FLOAT_EQ(block->originalWidth, 64);
    EXPECT_FLOAT_EQ(block->originalHeight, 68);
    EXPECT_FALSE(block->rotated);
    EXPECT_TRUE(tall->rotated);
    // A rotated frame keeps the size as the file writes it, 20 x 50; width and height are not
    // swapped on reading.
    EXPECT_FLOAT_EQ(tall->width, 20);
    EXPECT_FLOAT_EQ(tall->height, 50);
}

TEST(SpriteSheetDataTest, ReadsFormatThreeAndRejectsSheetsWithoutFrames) {
    SpriteSheetData sheet;
    // Format 3 renames the keys: textureRect, spriteOffset, spriteSourceSize and textureRotated
    // stand where format 2 has frame, offset, sourceSize and rotated.
    ASSERT_TRUE(sheet.parse(PlistReader::parse(R"(<plist><dict><key>frames</key><dict>
        <key>a.png</key><dict>
            <key>aliases</key><array/>
            <key>spriteOffset</key><string>{0,1}</string>
            <key>spriteSize</key><string>{10,12}</string>
            <key>spriteSourceSize</key><string>{10,14}</string>
            <key>textureRect</key><string>{{5,6},{10,12}}</string>
            <key>textureRotated</key><true/>
        </dict></dict>
        <key>metadata</key><dict><key>format</key><integer>3</integer>
        <key>realTextureFileName</key><string>real.png</string>
        <key>textureFileName</key><string>other.png</string></dict>
    </dict></plist>)")));
    ASSERT_EQ(sheet.frames.size(), 1u);
    // With both names present, realTextureFileName wins.
    EXPECT_EQ(sheet.textureFileName, "real.png");
    EXPECT_FLOAT_EQ(sheet.frames[0].x, 5);
    // The 14 comes from spriteSourceSize, the untrimmed size; spriteSize would give 12.
    EXPECT_FLOAT_EQ(sheet.frames[0].originalHeight, 14);
    EXPECT_FLOAT_EQ(sheet.frames[0].offsetY, 1);
    EXPECT_TRUE(sheet.frames[0].rotated);

    // The sheet was filled by the parse above, yet the result must be false: it tells of this
    // input, not of what the object already holds.
    EXPECT_FALSE(sheet.parse(PlistReader::parse("<plist><dict><key>metadata</key><dict/></dict></plist>")));
    EXPECT_FALSE(sheet.parse(PlistReader::parse("garbage")));
}

TEST(ParticleConfigTest, ReadsEmitterSettings) {
    ParticleConfig c;
    ASSERT_TRUE(c.parse(PlistReader::parse(R"(<plist><dict>
        <key>maxParticles</key><real>50</real>
        <key>duration</key><real>0.5</real>
        <key>emitterType</key><real>1</real>
        <key>particleLifespan</key><real>2</real>
        <key>startColorRed</key><real>1</real>
        <key>startColorAlpha</key><real>0.5</real>
        <key>finishParticleSize</key><real>-1</real>
        <key>blendFuncSource</key><integer>770</integer>
        <key>blendFuncDestination</key><integer>1</integer>
        <key>maxRadius</key><real>80</real>
        <key>textureFileName</key><string>star.png</string>
    </dict></plist>)")));
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::kRadius);
    // 50 particles / 2 s of life = 25 a second.
    EXPECT_FLOAT_EQ(c.emissionRate, 25.f) << "max particles over life when the file gives no rate";
    EXPECT_FLOAT_EQ(c.startColor.r, 1);
    EXPECT_FLOAT_EQ(c.startColor.a, 0.5f);
    // A negative finish size passes through unchanged instead of being clamped to 0.
    EXPECT_FLOAT_EQ(c.endSize, -1);
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);
    // The file's maxRadius becomes the radius that particles start from.
    EXPECT_FLOAT_EQ(c.startRadius, 80);
    EXPECT_EQ(c.textureFileName, "star.png");

    EXPECT_FALSE(c.parse(PlistReader::parse("<plist><dict><key>frames</key><dict/></dict></plist>")));
    // A hostile count is capped rather than allocated.
    ASSERT_TRUE(c.parse(PlistReader::parse("<plist><dict><key>maxParticles</key><integer>999999999</integer></dict></plist>")));
    EXPECT_LE(c.maxParticles, 10000);
}

}  // namespace

namespace {

// <data> goes through the one Base64 decoder: line breaks and indentation are skipped, while
// a stray character makes the value empty with a log line instead of being dropped silently.
TEST(PlistData, WrappedBase64ReadsAndBrokenBase64IsRefused) {
    auto data = [](const std::string& body) {
        return PlistReader::parse("<plist version=\"1.0\"><dict><key>d</key><data>" + body +
                                  "</data></dict></plist>")["d"]
            .data();
    };
    // The line break and four spaces drop out, leaving eight characters that decode to six bytes.
    EXPECT_EQ(data("Zm9v\n    YmFy"), "foobar");
    EXPECT_EQ(data("Zm9vYg=="), "foob");
    LogCapture logs;
    // The good group before the stray character is not kept either: the result is empty, not
    // "foo".
    EXPECT_EQ(data("Zm9v!YmFy"), "");
    // Seven characters leave a last group of three without its padding, which is refused as well.
    EXPECT_EQ(data("Zm9vYmF"), "");
    EXPECT_TRUE(logs.contains("not base64"));
}

}  // namespace
