/*
 * Checks that keywords are cut into the words a reader expects, that user words override the
 * dictionary, and that the lexicon folder is found and loaded. The cutting tests share one
 * segmenter, loaded once for the suite, and its user words are state that carries over from test
 * to test. Tests that depend on that list therefore set it first, and the one that fills it
 * empties it again. The loading tests make segmenters of their own.
 */
#include "root_words/lexicon_folder.h"
#include "root_words/segmenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

class SegmenterTest : public testing::Test {
protected:
    // The static pointer takes ownership from the unique_ptr, and TearDownTestSuite deletes it. It
    // stays null when the lexicons cannot be loaded, which is why the tests assert on it before
    // using it.
    static void SetUpTestSuite() { segmenter_ = roots::Segmenter::load(FRISO_LEXICON_FOLDER).release(); }
    static void TearDownTestSuite() {
        delete segmenter_;
        segmenter_ = nullptr;
    }

    static roots::Segmenter* segmenter_;
};

roots::Segmenter* SegmenterTest::segmenter_ = nullptr;

struct Case {
    const char* keyword;
    Words words;
};

// What a Chinese reader takes the words of each keyword to be, written by hand; the question words (怎么, 多少,
// 哪个 …) and single characters are not roots.
const Case reader_cases[] = {
    {"淘宝开店流程", {"淘宝", "开店", "流程"}},
    {"关键词排名优化", {"关键词", "排名", "优化"}},
    {"奶茶店加盟费用", {"奶茶", "加盟", "费用"}},
    {"农村创业致富项目", {"农村", "创业", "致富", "项目"}},
    {"如何在家赚钱", {"在家", "赚钱"}},
    {"什么牌子的手机好", {"牌子", "手机"}},
    {"英语培训班多少钱", {"英语", "培训班"}},
    {"减肥最快的方法", {"减肥", "最快", "方法"}},
    {"二手车交易平台", {"二手车", "交易", "平台"}},
    {"装修公司排名", {"装修", "公司", "排名"}},
    {"考研英语真题", {"考研", "英语", "真题"}},
    {"网站建设", {"网站", "建设"}},
    {"加盟什么项目好", {"加盟", "项目"}},
    {"北京租房", {"北京", "租房"}},
    {"医院挂号", {"医院", "挂号"}},
    {"网上开店怎么开", {"网上", "开店"}},
    {"宠物医院收费标准", {"宠物", "医院", "收费", "标准"}},
    {"少儿编程培训", {"少儿", "编程", "培训"}},
    {"面膜哪个牌子好", {"面膜", "牌子"}},
    {"汽车保养多少钱", {"汽车", "保养"}},
    {"兼职赚钱的平台", {"兼职", "赚钱", "平台"}},
    {"微信公众号怎么注册", {"微信", "公众号", "注册"}},
    {"短视频运营方案", {"短视频", "运营", "方案"}},
    {"外贸独立站搭建", {"外贸", "独立站", "搭建"}},
    {"手机壳 定制", {"手机壳", "定制"}},
    {"怎么做抖音直播带货", {"抖音", "直播", "带货"}},
    {"SEO优化公司", {"seo", "优化", "公司"}},
    {"iphone13价格", {"iphone13", "价格"}},
    {"网站优化 网站建设", {"网站", "优化", "建设"}}, // each word once
    {"", {}},
};

TEST_F(SegmenterTest, SplitsCommercialKeywordsIntoTheWordsAReaderExpects) {
    ASSERT_NE(segmenter_, nullptr) << "friso's lexicons at " << FRISO_LEXICON_FOLDER;
    // The segmenter is shared, so words set by another test would change these cuts: with 奶茶店 as a
    // user word, 奶茶店加盟费用 would no longer give 奶茶.
    segmenter_->set_user_words({});
    for (const Case& c : reader_cases)
        EXPECT_EQ(segmenter_->words(c.keyword), c.words) << c.keyword;
}

TEST_F(SegmenterTest, UserWordsAreNeverCutAndWinOverTheDictionary) {
    ASSERT_NE(segmenter_, nullptr);
    const Case cases[] = {
        {"小红书引流", {"小红书", "引流"}},
        {"直播带货怎么做", {"直播带货"}},
        {"抖音直播带货技巧", {"抖音", "直播带货", "技巧"}},
        {"奶茶店加盟费用", {"奶茶店", "加盟", "费用"}},
    };
    // Each call replaces the whole list, so the empty one below takes all three words away and
    // 直播带货 is cut in two again.
    segmenter_->set_user_words({"小红书", "直播带货", "奶茶店"});
    for (const Case& c : cases)
        EXPECT_EQ(segmenter_->words(c.keyword), c.words) << c.keyword;
    segmenter_->set_user_words({});
    EXPECT_EQ(segmenter_->words("直播带货怎么做"), (Words{"直播", "带货"})) << "a user word taken away";
}

TEST_F(SegmenterTest, TextThatIsNoWordsGivesNone) {
    ASSERT_NE(segmenter_, nullptr);
    // The last two inputs are not valid UTF-8: \xE4 opens a three-byte sequence that breaks off
    // after two, and \xFF and \xFE never occur in it. For them the test asks only that the call
    // returns.
    for (const char* text : {"   ", "！？。", "的了吗", "\xE4\xBD", "\xFF\xFE\x80"})
        EXPECT_NO_FATAL_FAILURE(segmenter_->words(text)) << text;
    EXPECT_EQ(segmenter_->words("的了吗"), Words{});
}

TEST(SegmenterLoadTest, AFolderWithoutLexiconsGivesNoSegmenter) {
    EXPECT_EQ(roots::Segmenter::load("/nonexistent/friso"), nullptr);
    EXPECT_EQ(roots::Segmenter::load(""), nullptr);
}

} // namespace

namespace {

// The Windows package's lexicons beside the program, in a folder with a Chinese name: found and loaded.
TEST(SegmenterLoadTest, LexiconsBesideTheProgramInAChineseFolderAreUsed) {
    namespace fs = std::filesystem;
    const fs::path program = fs::temp_directory_path() / fs::path(u8"关键字工具-词典测试");
    // Files left by a run that broke off would make the copy below fail, since fs::copy does not
    // overwrite by default.
    fs::remove_all(program);
    fs::create_directories(program / "friso");
    fs::copy(FRISO_LEXICON_FOLDER, program / "friso");
    // lexicon_folder takes UTF-8 bytes in a std::string, so the char8_t text is copied over byte
    // by byte; path::string() could give another encoding on Windows.
    const std::u8string folder = program.u8string();
    const std::string found = roots::lexicon_folder(std::string(folder.begin(), folder.end()));
    const std::u8string beside = (program / "friso").u8string();
    EXPECT_EQ(found, std::string(beside.begin(), beside.end()));
    const std::unique_ptr<roots::Segmenter> segmenter = roots::Segmenter::load(found);
    ASSERT_NE(segmenter, nullptr);
    EXPECT_EQ(segmenter->words("淘宝开店流程"), (std::vector<std::string>{"淘宝", "开店", "流程"}));
    // The same call must now give another answer, so the folder is looked for on disk each time
    // and not remembered.
    fs::remove_all(program);
    EXPECT_EQ(roots::lexicon_folder(std::string(folder.begin(), folder.end())), FRISO_LEXICON_FOLDER)
        << "without lexicons beside it, the system's";
}

} // namespace
