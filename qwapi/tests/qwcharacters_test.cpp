// Character classes, case and accent mapping and the collation rank tables.
#include "qwcharacters.h"

#include <gtest/gtest.h>

#include <set>

TEST(QwCharacters, RankTablesArePermutations)
{
    for (QWLanguage language : {kQWNoLanguage, kQWNorwegian}) {
        std::set<unsigned long> ranks;
        for (unsigned long c = 0; c < 256; ++c) ranks.insert(qw_rank(c, language));
        EXPECT_EQ(ranks.size(), 256u);
        EXPECT_EQ(*ranks.rbegin(), 255u);
    }
}

TEST(QwCharacters, GeneralRankOrder)
{
    auto rank = [](unsigned long c) { return qw_rank(c, kQWEnglish); };
    EXPECT_EQ(rank(0), 0u);
    EXPECT_EQ(rank(167), 1u);  // §
    EXPECT_EQ(rank(149), 2u);  // bullet
    EXPECT_EQ(rank(3), 3u);
    EXPECT_EQ(rank(1), 225u);
    EXPECT_EQ(rank(2), 211u);
    EXPECT_EQ(rank(254), 255u);  // þ is last

    // The whole order, written out independently of the engine's run table: {first, last}
    // stands for the code points first..last in their own order.
    struct Range {
        unsigned long first, last;
    };
    std::vector<Range> const order = {
        {0, 0}, {167, 167}, {149, 149}, {3, 47}, {58, 64}, {91, 93}, {95, 96}, {123, 126},
        {65, 65}, {193, 193}, {192, 192}, {194, 194}, {196, 196}, {195, 195}, {197, 198},
        {97, 97}, {225, 225}, {224, 224}, {226, 226}, {228, 228}, {227, 227}, {229, 230},
        {66, 66}, {98, 98}, {67, 67}, {199, 199}, {99, 99}, {231, 231}, {68, 68}, {100, 100},
        {69, 69}, {201, 201}, {200, 200}, {202, 203}, {101, 101}, {233, 233}, {232, 232},
        {234, 235}, {70, 70}, {102, 102}, {71, 71}, {103, 103}, {72, 72}, {104, 104},
        {73, 73}, {205, 205}, {204, 204}, {206, 207}, {105, 105}, {237, 237}, {236, 236},
        {238, 239}, {74, 74}, {106, 106}, {75, 75}, {107, 107}, {76, 76}, {108, 108},
        {77, 77}, {109, 109}, {78, 78}, {209, 209}, {110, 110}, {241, 241},
        {79, 79}, {211, 211}, {210, 210}, {212, 212}, {214, 214}, {213, 213}, {216, 216},
        {140, 140}, {111, 111}, {243, 243}, {242, 242}, {244, 244}, {246, 246}, {245, 245},
        {248, 248}, {156, 156}, {80, 80}, {112, 112}, {81, 81}, {113, 113}, {82, 82},
        {114, 114}, {83, 83}, {138, 138}, {115, 115}, {154, 154}, {223, 223}, {84, 84},
        {116, 116}, {85, 85}, {218, 218}, {217, 217}, {219, 220}, {117, 117}, {250, 250},
        {249, 249}, {251, 252}, {86, 86}, {118, 118}, {87, 87}, {119, 119}, {88, 88},
        {120, 120}, {89, 89}, {221, 221}, {159, 159}, {121, 121}, {253, 253}, {255, 255},
        {90, 90}, {142, 142}, {122, 122}, {158, 158}, {94, 94}, {48, 57}, {127, 137},
        {139, 139}, {141, 141}, {143, 148}, {2, 2}, {150, 153}, {155, 155}, {157, 157},
        {160, 166}, {1, 1}, {168, 191}, {208, 208}, {215, 215}, {222, 222}, {240, 240},
        {247, 247}, {254, 254},
    };
    unsigned long expectedRank = 0;
    for (Range const& range : order) {
        for (unsigned long c = range.first; c <= range.last; ++c) {
            EXPECT_EQ(rank(c), expectedRank) << "code point " << c;
            ++expectedRank;
        }
    }
    EXPECT_EQ(expectedRank, 256u);
}

TEST(QwCharacters, NorwegianLettersFollowZ)
{
    auto rank = [](unsigned long c) { return qw_rank(c, kQWNorwegian); };
    std::vector<unsigned long> const run = {'Z', 142, 'z', 158, 198, 230, 216, 248, 197, 229, '^'};
    for (std::size_t i = 1; i < run.size(); ++i) EXPECT_EQ(rank(run[i - 1]) + 1, rank(run[i]));
    EXPECT_EQ(rank(196) + 1, rank(195));  // Ä then Ã, Å taken out of the A group
    EXPECT_EQ(rank(227) + 1, rank('B'));  // ã then B
    EXPECT_EQ(rank(245) + 1, rank(156));  // õ then œ, ø taken out
    // Everything outside the moved letters keeps its general rank order.
    EXPECT_LT(qw_rank('a', kQWNorwegian), qw_rank('b', kQWNorwegian));
    EXPECT_EQ(qw_rank(0x410, kQWNorwegian), 0x410u);
}

TEST(QwCharacters, CodePointsFrom256RankAsThemselves)
{
    EXPECT_EQ(qw_rank(0x410, kQWNoLanguage), 0x410u);
    EXPECT_EQ(qw_rank(256, kQWNoLanguage), 256u);
    EXPECT_GT(qw_rank(256, kQWNoLanguage), qw_rank(254, kQWNoLanguage));
}

TEST(QwCharacters, BaseLetters)
{
    struct Case {
        unsigned long c, base;
    };
    Case const cases[] = {
        {138, 'S'}, {140, 'O'}, {154, 's'}, {156, 'o'}, {159, 'Y'}, {192, 'A'}, {197, 'A'},
        {199, 'C'}, {203, 'E'}, {204, 'I'}, {209, 'N'}, {214, 'O'}, {217, 'U'}, {220, 'U'},
        {221, 'Y'}, {224, 'a'}, {229, 'a'}, {231, 'c'}, {235, 'e'}, {239, 'i'}, {241, 'n'},
        {246, 'o'}, {249, 'u'}, {252, 'u'}, {253, 'y'}, {255, 'y'},
        // Unchanged.
        {198, 198}, {230, 230}, {216, 216}, {248, 248}, {208, 208}, {240, 240}, {222, 222},
        {254, 254}, {223, 223}, {142, 142}, {158, 158}, {215, 215}, {'a', 'a'}, {0x100, 0x100},
    };
    for (Case const& c : cases) EXPECT_EQ(qw_base(c.c), c.base) << c.c;
}

TEST(QwCharacters, CaseMapping)
{
    struct Case {
        unsigned long upper, lower;
    };
    // Pairs that map onto each other both ways.
    Case const pairs[] = {
        {'A', 'a'}, {'Z', 'z'}, {192, 224}, {222, 254}, {215, 247}, {138, 154}, {140, 156},
        {159, 255}, {1040, 1072}, {1071, 1103}, {1025, 1105}, {1024, 1104}, {1039, 1119},
    };
    for (Case const& c : pairs) {
        EXPECT_EQ(qw_tolower(c.upper), c.lower) << c.upper;
        EXPECT_EQ(qw_toupper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(qw_toupper(c.upper), c.upper) << c.upper;
        EXPECT_EQ(qw_tolower(c.lower), c.lower) << c.lower;
    }
    for (unsigned long c : {142ul, 158ul, 223ul, 0x100ul, 0x3B1ul, 64ul, 91ul, 96ul, 123ul}) {
        EXPECT_EQ(qw_tolower(c), c);
        EXPECT_EQ(qw_toupper(c), c);
    }
}

TEST(QwCharacters, SpaceAndDigit)
{
    for (unsigned long c = 0; c < 300; ++c) {
        EXPECT_EQ(qw_isspace(c), c == 32 || c == 10 || c == 9 || c == 13) << c;
        EXPECT_EQ(qw_isdigit(c), c >= '0' && c <= '9') << c;
    }
}

TEST(QwCharacters, WordCharacters)
{
    unsigned long const words[] = {'a', 'Z', '5', '\'', '-', '|', 140, 142, 156, 158, 192, 223,
                                   255, 256, 383, 0x180, 0x233, 769, 1024, 1279, 8217};
    unsigned long const others[] = {'.', ' ', ',', '_', 138, 154, 215, 247, 191, 0x234, 1023,
                                    1280, 8216, 0xAC00, 0xC3A9, 0xC8B3, 0x4E00};
    for (unsigned long c : words) EXPECT_TRUE(qw_iswordchar(c)) << c;
    for (unsigned long c : others) EXPECT_FALSE(qw_iswordchar(c)) << c;
}

TEST(QwCharacters, VowelsAndLetters)
{
    unsigned long const vowels[] = {'a', 'E', 'y', 'Y', 221, 253, 255, 159, 233, 214,
                                    1025, 1105, 1040, 1072, 1099, 1070};
    unsigned long const consonants[] = {'b', 'Z', 198, 230, 216, 1073, 1041, 0x100, '1'};
    for (unsigned long c : vowels) EXPECT_TRUE(qw_isvowel(c)) << c;
    for (unsigned long c : consonants) EXPECT_FALSE(qw_isvowel(c)) << c;

    unsigned long const letters[] = {'a', 'Z', 233, 199, 138, 156, 159};
    unsigned long const notLetters[] = {198, 216, 223, 1040, '1', '-', 208};
    for (unsigned long c : letters) EXPECT_TRUE(qw_isalpha(c)) << c;
    for (unsigned long c : notLetters) EXPECT_FALSE(qw_isalpha(c)) << c;
}

TEST(QwCharacters, AddAccents)
{
    char const plain[] = "AEIOUYaeiouy";
    unsigned long const acute[] = {193, 201, 205, 211, 218, 221, 225, 233, 237, 243, 250, 253};
    unsigned long const diaeresis[] = {196, 203, 207, 214, 220, 159, 228, 235, 239, 246, 252, 255};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(qw_addacute(static_cast<unsigned long>(plain[i])), acute[i]);
        EXPECT_EQ(qw_adddiaeresis(static_cast<unsigned long>(plain[i])), diaeresis[i]);
    }
    for (unsigned long c : {98ul, 87ul, 233ul, 0x100ul}) {  // b, W, é, Ā
        EXPECT_EQ(qw_addacute(c), c);
        EXPECT_EQ(qw_adddiaeresis(c), c);
    }
}
