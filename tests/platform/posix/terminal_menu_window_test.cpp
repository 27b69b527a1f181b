/*
 * Tests TerminalMenuWindow, which writes title, picture size and button lines to a file and reads
 * commands from a file descriptor. The fixture gives each test a pipe for input and a temporary
 * file for output. A test writes the keys it wants, builds the window on the pipe's read end, and
 * then reads back what was shown and what input was left unread.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/terminal_menu_window.h"
#include "platform/posix/utf8.h"
#include "tests/support/bitmap_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using Command = platform::MenuWindow::Command;

// The window reading a pipe the test fills, writing to a temporary file.
class TerminalMenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds), 0);
        out = std::tmpfile();
        ASSERT_NE(out, nullptr);
    }
    void TearDown() override {
        // Ends already closed by input are set to -1 and skipped, so TearDown can run more than
        // once.
        if (fds[0] >= 0) close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
        std::fclose(out);
    }

    void input(const std::string& text, bool end = true) {
        ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // Closing the write end lets the reader see end of input after the text, which a case
        // below expects to cancel. With end false the pipe stays open, and a read past the text
        // would block.
        if (end) {
            close(fds[1]);
            fds[1] = -1;
        }
    }
    // Reads one byte at a time until read returns 0, so the write end must already be closed or
    // this blocks.
    std::string rest() {
        std::string left;
        char c;
        while (read(fds[0], &c, 1) == 1) left += c;
        return left;
    }
    std::string output() {
        std::fflush(out);
        // Rewinding after the flush lets the whole output be read from the start, including
        // everything earlier calls wrote.
        std::rewind(out);
        std::string text;
        int c;
        while ((c = std::fgetc(out)) != EOF) text += static_cast<char>(c);
        return text;
    }

    int fds[2] = {-1, -1};
    std::FILE* out = nullptr;
};

TEST_F(TerminalMenuWindowTest, ShowsTheTitleThePictureSizeAndTheButton) {
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("p.bmp"), bitmapFile(BitmapLayout{})));
    platform::Bitmap picture = platform::loadBitmapFile(platform::fromUtf8(dir.file("p.bmp")));
    platform::TerminalMenuWindow window(fds[0], out);
    window.setTitle(u"Sample アップデータ");
    window.setPicture(&picture);
    // With the shield set, the button line adds administrator.
    window.setShield(true);
    window.show();
    // The picture line gives the loaded bitmap's width and height, 400 x 300 for a default
    // BitmapLayout.
    EXPECT_EQ(output(), "[title] Sample アップデータ\n[picture] 400 x 300\n[button] 実行 (administrator)\n");
}

TEST_F(TerminalMenuWindowTest, WithoutAPictureTheStandardBackgroundIsNamed) {
    platform::TerminalMenuWindow window(fds[0], out);
    window.show();
    EXPECT_NE(output().find("[picture] none (standard background)\n"), std::string::npos);
}

TEST_F(TerminalMenuWindowTest, EnterPressesTheButtonAndQOrTheEndCloses) {
    // A blank line, with or without a carriage return, presses the button, while q or end of input
    // cancels. Other lines are skipped, so what\n\n gives Ok and what\nq gives Cancel.
    const struct {
        const char* input;
        Command command;
    } cases[] = {
        {"\n", Command::Ok}, {"\r\n", Command::Ok}, {"q\n", Command::Cancel},
        {"", Command::Cancel}, {"what\n\n", Command::Ok}, {"what\nq", Command::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // TearDown then SetUp gives each case a fresh pipe and output file, since input closes the
        // write end.
        TearDown();
        SetUp();
        input(c.input);
        platform::TerminalMenuWindow window(fds[0], out);
        EXPECT_EQ(window.waitForCommand(), c.command);
    }
}

TEST_F(TerminalMenuWindowTest, TakesNothingBeyondTheCommandsLine) {
    input("\ny\nmore\n");
    platform::TerminalMenuWindow window(fds[0], out);
    EXPECT_EQ(window.waitForCommand(), Command::Ok);
    // What follows is left for the updater, which shares the input.
    EXPECT_EQ(rest(), "y\nmore\n");
}

TEST_F(TerminalMenuWindowTest, BoxesGoToTheOutputAndYesNoReadsOnlyItsLine) {
    input("yes\nnext\n");
    platform::TerminalMenuWindow window(fds[0], out);
    EXPECT_EQ(window.messageBox(u"veskin", u"text", platform::kMbOk), platform::kIdOk);
    // The yes/no box consumes the line yes and nothing after it, leaving next in the pipe. The Ok
    // box takes no input, or this box would read next and not return yes.
    EXPECT_EQ(window.messageBox(u"veskin", u"question", platform::kMbYesNo), platform::kIdYes);
    EXPECT_EQ(rest(), "next\n");
    const std::string shown = output();
    EXPECT_NE(shown.find("veskin"), std::string::npos);
    EXPECT_NE(shown.find("text"), std::string::npos);
    EXPECT_NE(shown.find("question"), std::string::npos);
}

}  // namespace
