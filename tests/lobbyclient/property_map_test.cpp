// Property maps and name sets in both text forms.
#include "lobbyclient/property_map.h"

#include <gtest/gtest.h>

using lobby::NameSet;
using lobby::PropertyMap;

namespace {

using Pairs = std::vector<PropertyMap::Pair>;

// Starts from an empty vector because Enumerate appends to what it is given, as the accessor test
// shows.
Pairs Contents(const PropertyMap &map) {
    Pairs out;
    map.Enumerate(out);
    return out;
}

std::vector<std::string> Contents(const NameSet &set) {
    std::vector<std::string> out;
    set.Enumerate(out);
    return out;
}

// Paren form: text outside parentheses, entries without '=' and an unclosed last entry are
// dropped, a value keeps everything after the first '=' up to the next ')', and empty keys or
// values are kept. Comma form skips empty items. Both forms list and format entries sorted by key.
TEST(PropertyMaps, ParseAndFormatBothForms) {
    struct Case {
        int form; // 1 comma, else paren
        std::string text;
        Pairs pairs;
        std::string formatted;
    } cases[] = {
        {0, "(a=1)(b)(c=2=3)", {{"a", "1"}, {"c", "2=3"}}, "(a=1)(c=2=3)"},
        {0, "(a=1)(b=2", {{"a", "1"}}, "(a=1)"},
        {0, "(", {}, ""},
        {0, "", {}, ""},
        {0, "junk(k=)x(=v)(m=(n)", {{"", "v"}, {"k", ""}, {"m", "(n"}}, "(=v)(k=)(m=(n)"},
        {0, "(x=a,b)(y= spaced )", {{"x", "a,b"}, {"y", " spaced "}}, "(x=a,b)(y= spaced )"},
        {0,
         "(which=0)(mode=1)(base=100)(tai=20)(starttai=1)",
         {{"base", "100"}, {"mode", "1"}, {"starttai", "1"}, {"tai", "20"}, {"which", "0"}},
         "(base=100)(mode=1)(starttai=1)(tai=20)(which=0)"},
        {1, "x=1,,y=2,", {{"x", "1"}, {"y", "2"}}, "x=1,y=2"},
        {1,
         "GM=RUZED,LB=A,SS=7,POS=2",
         {{"GM", "RUZED"}, {"LB", "A"}, {"POS", "2"}, {"SS", "7"}},
         "GM=RUZED,LB=A,POS=2,SS=7"},
        {1, "a=(1),b,c==", {{"a", "(1)"}, {"c", "="}}, "a=(1),c=="},
        {1, "", {}, ""},
        {7, "(Z=1)(a=2)", {{"Z", "1"}, {"a", "2"}}, "(Z=1)(a=2)"}, // any form but 1 is the paren form
    };
    // SCOPED_TRACE names the input text in any failure from this case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto map = PropertyMap::Create(c.form);
        map->Parse(c.text);
        EXPECT_EQ(Contents(*map), c.pairs);
        EXPECT_EQ(map->Format(), c.formatted);
        EXPECT_EQ(map->Count(), static_cast<int>(c.pairs.size()));
        // What a form writes, the same form reads back unchanged.
        auto again = PropertyMap::Create(c.form);
        again->Parse(map->Format());
        EXPECT_EQ(Contents(*again), c.pairs);
    }
}

TEST(PropertyMaps, AccessorsAndRepeatedParse) {
    auto map = PropertyMap::CreateComma();
    map->Parse("b=1,a=2");
    // A second Parse merges into the map: b is overwritten with 3, a from the first parse stays
    // and c is added.
    map->Parse("b=3,c=4");
    EXPECT_EQ(map->Format(), "a=2,b=3,c=4");
    EXPECT_EQ(map->Get("b"), "3");
    EXPECT_EQ(map->Get("zz"), "");
    EXPECT_EQ(map->At(0), (PropertyMap::Pair{"a", "2"}));
    // Indexes outside 0..Count()-1, above or below, give an empty pair instead of failing.
    EXPECT_EQ(map->At(3), (PropertyMap::Pair{"", ""}));
    EXPECT_EQ(map->At(-1), (PropertyMap::Pair{"", ""}));
    // Taking a missing key returns "" and leaves the count at 3.
    EXPECT_EQ(map->Take("zz"), "");
    EXPECT_EQ(map->Count(), 3);
    EXPECT_EQ(map->Take("a"), "2");
    EXPECT_EQ(map->Count(), 2);
    map->Set("A", "upper");
    // Keys compare by byte value, and 'A' (0x41) sorts before 'a' (0x61), so "A" comes before "b"
    // and "c".
    EXPECT_EQ(map->At(0).first, "A"); // byte order: upper case first
    Pairs listed = {{"keep", "me"}};
    map->Enumerate(listed);
    // One entry kept from before plus the map's three (A, b, c) gives four.
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].first, "keep");
    map->Clear();
    EXPECT_EQ(map->Count(), 0);
    EXPECT_EQ(map->Format(), "");
}

// Unlike property maps, an empty name is a member; duplicates collapse, so "a,,b," holds "" only
// once.
TEST(NameSets, ParseAndFormatBothForms) {
    struct Case {
        int flag; // 0 paren, else comma
        std::string text;
        std::vector<std::string> names;
        std::string formatted;
    } cases[] = {
        {1, "a,,b,", {"", "a", "b"}, ",a,b"},
        {1, "bob,ann,bob", {"ann", "bob"}, "ann,bob"},
        {1, "", {}, ""},
        {1, ",", {""}, ""},
        {0, "(bob)(ann)()", {"", "ann", "bob"}, "()(ann)(bob)"},
        {0, "(a)(b", {"a"}, "(a)"},
        {0, "x(a,b)y(c d)", {"a,b", "c d"}, "(a,b)(c d)"},
        {0, "(a(b)", {"a(b"}, "(a(b)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto set = NameSet::Create(c.flag);
        set->Parse(c.text);
        EXPECT_EQ(Contents(*set), c.names);
        EXPECT_EQ(set->Format(), c.formatted);
    }
}

TEST(NameSets, AccessorsAndRepeatedParse) {
    auto set = NameSet::Create(1);
    set->Parse("bob,ann");
    // Parsing again adds to the set: "ann" is already present and only "cat" is new.
    set->Parse("cat,ann");
    EXPECT_EQ(set->Format(), "ann,bob,cat");
    EXPECT_TRUE(set->Contains("bob"));
    set->Remove("bob");
    EXPECT_FALSE(set->Contains("bob"));
    EXPECT_EQ(set->At(1), "cat");
    EXPECT_EQ(set->At(2), "");
    set->Add("Zed");
    // "Zed" sorts before "ann" because upper case bytes come before lower case.
    EXPECT_EQ(set->At(0), "Zed");
    EXPECT_EQ(set->Count(), 3);
    set->Clear();
    EXPECT_EQ(set->Count(), 0);
}

} // namespace
