// tamblor.exe -silent under Wine: the whole update without a window, a box
// or a question, its lines in the log file and on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/sample_product.h"
#include "tests/support/scratch_dir.h"
#include "tests/wine/wine_fixture.h"

namespace {

// The log's lines without their time stamps; each must have one and end
// with the Windows line end.
std::vector<std::string> unstampedLines(const std::string& text) {
    static const std::regex kLine(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d (\\[[a-z]+\\] .*)\r");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        std::smatch match;
        lines.push_back(std::regex_match(line, match, kLine) ? match[1].str() : "unstamped: " + line);
    }
    if (start < text.size()) lines.push_back("unended: " + text.substr(start));
    return lines;
}

TEST_F(WineTest, SilentUpdateWithALogFile) {
    std::filesystem::create_directories(dir.file("logs"));
    const std::string log = dir.file("logs/run.log");
    // Without a display: a window of any kind would be told in the error log.
    WineProgram updater = wine.startWithoutDisplay(patch("tamblor.exe"), {"-silent", "-log=Z:" + log});
    EXPECT_EQ(updater.wait(), 0) << wine.errorLog();
    EXPECT_TRUE(wine.messageBoxes().empty()) << wine.errorLog();
    EXPECT_EQ(wine.errorLog().find("CreateWindow"), std::string::npos) << wine.errorLog();

    EXPECT_EQ(readFile(install("VERSION")), "1.1");
    for (const char* file : {"sample.exe", "data/config.dat", "movies/new/intro.txt"}) {
        EXPECT_EQ(readFile(install(file)), readFile(patch(std::string("files/") + file))) << file;
    }
    const std::string written = readFile(log);
    EXPECT_EQ(unstampedLines(written), (std::vector<std::string>{
                                           "[title] サンプルゲーム アップデータ",
                                           "[status] 状態：確認中",
                                           "[question] アップデートを開始しますか？",
                                           "[answer] Yes",
                                           "[status] 状態：ファイルのコピー中",
                                           "[progress] sample.exe",
                                           "[progress] data\\config.dat",
                                           "[progress] data\\maps\\map01.dat",
                                           "[progress] data\\maps\\map02.dat",
                                           "[progress] movies\\new\\intro.txt",
                                           "[status] 状態：完了",
                                           "[message] アップデートを完了しました。終了します。",
                                       }));
    // The same lines on standard error.
    EXPECT_NE(wine.errorLog().find(written), std::string::npos) << wine.errorLog();
}

}  // namespace
