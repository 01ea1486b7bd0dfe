/*
 * Parses small JSON texts and checks both the values read from them and the list of issues they
 * leave behind. Each test walks from Root through Child and Items and reads into variables that
 * already hold defaults, so a refused read shows up as an unchanged variable. All nodes of a file
 * add to one list in the order of the calls, which the tests mostly compare after the last call.
 * ReportUnreadKeys has to follow the reads, because it reports the keys that none of them asked
 * for.
 */
#include "platform/data/DataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(DataFile, ReadsGoodValuesAndNamesPathAndExpectationOfBadOnes) {
    DataFile file =
        DataFile::Parse(R"({"mass": 7000, "wheels": {"radius": 9, "axles": [{"z": 1}, {"z": "front"}]},
                                        "name": "", "driven": 1, "gears": 4.5, "cab": [1, 2]})",
                        "truck.json");
    DataNode root = file.Root();
    float mass = 0, radius = 0.5f, z = 0;
    std::string name = "Truck";
    bool driven = false;
    int gears = 3;
    Vector3 cab;
    EXPECT_TRUE(root.Read("mass", mass, 500, 60000));
    // The 9 lies above the upper bound of 1.5, so Read answers false and radius keeps its 0.5.
    EXPECT_FALSE(root.Child("wheels").Read("radius", radius, 0.2f, 1.5f));
    std::vector<DataNode> axles = root.Child("wheels").Items("axles");
    ASSERT_EQ(axles.size(), 2u);
    EXPECT_TRUE(axles[0].Read("z", z, -15, 15));
    // The same z is passed again on purpose: it must still hold the 1 from the first axle after
    // this read fails.
    EXPECT_FALSE(axles[1].Read("z", z, -15, 15));
    EXPECT_FALSE(root.Read("name", name));
    EXPECT_FALSE(root.Read("driven", driven));
    // 4.5 lies within 1 to 16 and is refused only because it is not whole.
    EXPECT_FALSE(root.Read("gears", gears, 1, 16));
    EXPECT_FALSE(root.Read("cab", cab, -10, 10));
    // An absent key makes Read answer false but adds no issue: the list below has none for it.
    // Only Require turns absence into an issue.
    EXPECT_FALSE(root.Read("missing", mass, 0, 1));

    EXPECT_EQ(mass, 7000);
    EXPECT_EQ(radius, 0.5f) << "a bad value leaves the default";
    EXPECT_EQ(z, 1);
    EXPECT_EQ(name, "Truck");
    // An issue names the full path, with dots between keys and an index for list items, and prints
    // the value found as compact JSON: [1, 2] in the text becomes [1,2].
    EXPECT_EQ(file.Issues(),
              (std::vector<std::string>{
                  "truck.json: wheels.radius should be a number from 0.2 to 1.5 (found 9)",
                  "truck.json: wheels.axles[1].z should be a number from -15 to 15 (found \"front\")",
                  "truck.json: name should be a text that is not empty (found \"\")",
                  "truck.json: driven should be true or false (found 1)",
                  "truck.json: gears should be a whole number from 1 to 16 (found 4.5)",
                  "truck.json: cab should be three numbers from -10 to 10 (found [1,2])",
              }));
}

TEST(DataFile, RequiredKeysAndKeysNoReaderAskedForAreIssues) {
    DataFile file =
        DataFile::Parse(R"({"mass": 1, "engine": {"torque": 5, "maxTorqe": 6}, "colour": [1, 1, 1],
                                        "axles": [{"z": 1, "steer": true}]})",
                        "truck.json");
    DataNode root = file.Root();
    float value = 0;
    root.Read("mass", value, 0, 10);
    root.Child("engine").Read("torque", value, 0, 10);
    root.Items("axles")[0].Read("z", value, -5, 5);
    EXPECT_FALSE(root.Require("name", "the truck's name"));
    file.ReportUnreadKeys();
    // The missing key comes first because Require ran first. The unread keys follow in
    // alphabetical order (axles, colour, engine), not in the order of the text, and an unread list
    // such as colour is reported once, not item by item.
    EXPECT_EQ(file.Issues(),
              (std::vector<std::string>{
                  "truck.json: name is missing; it should be the truck's name",
                  "truck.json: axles[0].steer is not a setting the game knows (misspelt, or in the "
                  "wrong place?)",
                  "truck.json: colour is not a setting the game knows (misspelt, or in the wrong "
                  "place?)",
                  "truck.json: engine.maxTorqe is not a setting the game knows (misspelt, or in the "
                  "wrong place?)",
              }));
}

TEST(DataFile, AMissingOrBrokenFileIsOneIssueAndReadsAsEmpty) {
    // Three ways to fail: no such file, text that is not JSON, and valid JSON whose outermost
    // value is a list instead of an object.
    for (const DataFile& file :
         {DataFile::Read("/nonexistent/truck9.json"), DataFile::Parse("{ mass: 3", "a.json"),
          DataFile::Parse("[1, 2]", "b.json")}) {
        SCOPED_TRACE(file.Source());
        EXPECT_FALSE(file.IsReadable());
        float mass = 5;
        EXPECT_FALSE(file.Root().Read("mass", mass, 0, 10));
        EXPECT_EQ(mass, 5);
        file.ReportUnreadKeys();
        ASSERT_EQ(file.Issues().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this checks how
        // the message begins.
        EXPECT_EQ(file.Issues()[0].rfind(file.Source() + ": the file ", 0), 0u) << file.Issues()[0];
    }
}

// Gives lists one inside the other with nothing in the innermost: a depth of 2 gives [[]].
std::string NestedLists(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(DataFile, AValueNestedPastTheBoundIsOneIssueAndReadsAsEmpty) {
    // Deep enough to overflow the stack of anything that walks it by recursion.
    DataFile deep = DataFile::Parse(R"({"roadWidth": )" + NestedLists(60000) + "}", "level.json");
    EXPECT_FALSE(deep.IsReadable());
    ASSERT_EQ(deep.Issues().size(), 1u);
    EXPECT_NE(deep.Issues()[0].find("level.json: the file nests lists and objects more than 64 deep"),
              std::string::npos)
        << deep.Issues()[0];
    float width = 8;
    EXPECT_FALSE(deep.Root().Read("roadWidth", width, 4, 20));

    // The outer object counts as one level, so MaxDepth - 1 lists land exactly on the bound. The
    // escaped quote in the note checks that the text does not end there, which would make the
    // brackets after it count.
    DataFile atBound = DataFile::Parse(R"({"roadWidth": )" + NestedLists(DataFile::MaxDepth - 1) +
                                           R"(, "note": "[[[[{{{{ \" [[[["})",
                                       "level.json");
    ASSERT_TRUE(atBound.IsReadable()) << "brackets inside texts do not count";
    EXPECT_FALSE(atBound.Root().Read("roadWidth", width, 4, 20));
    ASSERT_EQ(atBound.Issues().size(), 1u);
    // A long value is cut to 37 characters and three dots, 40 in all.
    EXPECT_EQ(atBound.Issues()[0], "level.json: roadWidth should be a number from 4 to 20 (found " +
                                       std::string(37, '[') + "...)");
}

TEST(DataFile, IssuesStayShortWhateverTheFileHolds) {
    const std::string hugeKey(1 << 20, 'k');
    const std::string hugeText(1 << 20, 't');
    std::string text =
        "{\"" + hugeKey + "\": {\"mass\": \"" + hugeText + "\"}, \"mass\": [\"" + hugeText + "\", 1]";
    for (int i = 0; i < 10000; ++i)
        text += ", \"stray" + std::to_string(i) + "\": 1";
    // The doubled backslash puts a JSON escape into the text, so the parsed key holds a real line
    // break, as the Child call below spells it.
    text += ", \"line\\nbreak\": {\"mass\": true}}";
    DataFile file = DataFile::Parse(text, "truck.json");
    DataNode root = file.Root();
    float mass = 1;
    EXPECT_FALSE(root.Child(hugeKey).Read("mass", mass, 1, 2));
    EXPECT_FALSE(root.Read("mass", mass, 1, 2));
    EXPECT_FALSE(root.Child("line\nbreak").Read("mass", mass, 1, 2));
    file.ReportUnreadKeys();
    const std::vector<std::string>& issues = file.Issues();
    // The three failed reads come first, so 97 of the 10,000 stray keys still fit before the
    // closing line.
    ASSERT_EQ(issues.size(), 101u) << "at most a hundred, then one line that says there are more";
    EXPECT_EQ(issues.back(), "truck.json: has more issues than are listed here");
    for (const std::string& issue : issues) {
        EXPECT_LT(issue.size(), 300u) << issue.substr(0, 300);
        EXPECT_EQ(issue.find('\n'), std::string::npos) << issue;
    }
    EXPECT_EQ(issues[1],
              "truck.json: mass should be a number from 1 to 2 (found [\"" + std::string(35, 't') + "...)");
    EXPECT_EQ(issues[2], "truck.json: line?break.mass should be a number from 1 to 2 (found true)");
}

} // namespace
