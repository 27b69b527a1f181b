/*
 * Tests loadDataFile, which reads a file whole and returns either its bytes or, when they form a
 * valid container, the decoded payload. It also tests encodeContainer, decodeContainer and the
 * code page helpers. A container is an 8-byte header (the letters EEN, a kind byte and a
 * little-endian length L) followed by a payload XORed with a 4-byte mask built from L; kind C
 * holds the bytes themselves and kind Z a zlib stream. Hand-built containers show that any
 * disagreement with L makes the loader return the raw file instead.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>

#include "platform/file.h"
#include "sexpr/data_file.h"
#include "sexpr/reader.h"
#include "tests/sexpr/tree_text.h"
#include "tests/support/scratch_dir.h"

namespace {

ByteArray bytesOf(const std::string& text) { return ByteArray(text.begin(), text.end()); }
std::string textOf(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

void putLength(ByteArray& container, std::uint32_t length) {
    // Writes bytes 4 to 7, lowest byte first: a length of 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) container[4 + i] = std::uint8_t(length >> (8 * i));
}

// A container made by hand: header with `declared`, payload scrambled
// with the mask of `maskLength`.
ByteArray handMade(char kind, std::uint32_t declared, std::uint32_t maskLength,
                   const ByteArray& payload) {
    ByteArray out = {'E', 'E', 'N', std::uint8_t(kind), 0, 0, 0, 0};
    putLength(out, declared);
    // The header length and the mask length are separate, so a test can pair a correct L with the
    // mask of another one.
    const std::uint32_t mask = maskLength ^ kContainerKey;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // The mask byte is chosen by the byte's file offset (i + 8) modulo 4: payload byte 0, at
        // offset 8, uses the mask's lowest byte, and byte 1 uses the next.
        out.push_back(payload[i] ^ std::uint8_t(mask >> (8 * ((i + 8) % 4))));
    }
    return out;
}

ByteArray zlibOf(const std::string& text) {
    uLongf size = compressBound(text.size());
    ByteArray out(size);
    // Level 6; size comes back as the number of bytes produced, and the buffer is cut to it.
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(size);
    return out;
}

class DataFileTest : public testing::Test {
protected:
    ScratchDir dir;

    std::u16string path(const std::string& name) { return widen(dir.file(name)); }

    // loadDataFile of a file with `content`; "FAIL" when it returns false.
    std::string load(const ByteArray& content) {
        EXPECT_TRUE(writeFile(dir.file("data"), textOf(content)));
        ByteArray bytes;
        // The output is read only on success; "FAIL" differs from every expected content here.
        if (!loadDataFile(path("data"), bytes)) return "FAIL";
        return textOf(bytes);
    }
};

TEST_F(DataFileTest, LoadsPlainAndContainerForms) {
    const std::string text = "((file (\"a.txt\")))";
    ByteArray scrambled;
    ASSERT_TRUE(encodeContainer(bytesOf(text).data(), text.size(), 'C', scrambled));
    ByteArray compressed;
    ASSERT_TRUE(encodeContainer(bytesOf(text).data(), text.size(), 'Z', compressed));
    const ByteArray z = zlibOf(text);
    const std::uint32_t n = text.size();
    // The declared L is one off from the n bytes the stream inflates to; the mask follows L, so
    // only the size disagrees.
    const ByteArray oneMore = handMade('Z', n + 1, n + 1, z);
    const ByteArray oneLess = handMade('Z', n - 1, n - 1, z);
    const ByteArray cLonger = handMade('C', n + 1, n + 1, bytesOf(text));
    const ByteArray cShorter = handMade('C', n - 1, n - 1, bytesOf(text));
    const ByteArray otherMask = handMade('C', n, n + 4, bytesOf(text));
    // 0x40000001 is one above 1 GiB, beyond the accepted length.
    const ByteArray zHuge = handMade('Z', 0x40000001u, 0x40000001u, z);
    const ByteArray zLying = handMade('Z', 0x3FFFFFFFu, 0x3FFFFFFFu, z);
    const ByteArray emptyZ = handMade('Z', 0, 0, {});
    const ByteArray badZlib = handMade('Z', n, n, bytesOf("not a zlib stream"));
    const ByteArray otherKind = handMade('X', n, n, bytesOf(text));
    const struct {
        const char* name;
        ByteArray content;
        std::string expected;
    } cases[] = {
        {"empty file", {}, ""},
        {"plain text", bytesOf(text), text},
        {"kind C", scrambled, text},
        {"kind Z", compressed, text},
        {"kind C, L 0, no payload", handMade('C', 0, 0, {}), ""},
        {"short file starting EENC", bytesOf(std::string("EENC\0\0\0", 7)),
         std::string("EENC\0\0\0", 7)},
        {"kind C, L one more", cLonger, textOf(cLonger)},
        {"kind C, L one less", cShorter, textOf(cShorter)},
        {"kind Z inflating to one byte more than L", oneLess, textOf(oneLess)},
        {"kind Z inflating to one byte less than L", oneMore, textOf(oneMore)},
        {"kind Z, no payload", emptyZ, textOf(emptyZ)},
        {"kind Z, not zlib", badZlib, textOf(badZlib)},
        {"kind Z, L over 1 GiB", zHuge, textOf(zHuge)},
        {"kind Z, L beyond any inflation of the payload", zLying, textOf(zLying)},
        {"other kind", otherKind, textOf(otherKind)},
    };
    // Every container that fails to decode, including a file too short for the 8-byte header,
    // comes back as the raw file content rather than as a failure.
    for (const auto& c : cases) EXPECT_EQ(load(c.content), c.expected) << c.name;
    // The mask of another L: decodes, but not to the text that was scrambled.
    const std::string decoded = load(otherMask);
    EXPECT_EQ(decoded.size(), text.size());
    EXPECT_NE(decoded, text);
}

TEST_F(DataFileTest, EncodeRefusesUnknownKinds) {
    ByteArray out;
    EXPECT_FALSE(encodeContainer(reinterpret_cast<const std::uint8_t*>("x"), 1, 'Q', out));
}

TEST_F(DataFileTest, EncodedContainersDecodeForAllSizes) {
    // Sizes around 4 cover payloads that end partway through the 4-byte mask.
    for (std::size_t size : {0u, 1u, 3u, 4u, 5u, 1000u, 100000u}) {
        ByteArray data(size);
        for (std::size_t i = 0; i < size; ++i) data[i] = std::uint8_t(i * 7 + 3);
        for (char kind : {'C', 'Z'}) {
            ByteArray container;
            ASSERT_TRUE(encodeContainer(data.data(), size, kind, container));
            ByteArray decoded;
            ASSERT_TRUE(decodeContainer(container.data(), container.size(), decoded))
                << kind << size;
            EXPECT_EQ(decoded, data) << kind << size;
        }
    }
}

TEST_F(DataFileTest, MissingFileFails) {
    ByteArray bytes = {1, 2};
    EXPECT_FALSE(loadDataFile(path("absent"), bytes));
    // On failure, the output vector keeps its earlier content.
    EXPECT_EQ(bytes, (ByteArray{1, 2}));
}

TEST_F(DataFileTest, FileLockedAgainstReadingFails) {
    ASSERT_TRUE(writeFile(dir.file("locked"), "(a)"));
    platform::File holder = platform::sharedOpen(path("locked"), "rbS",
                                                 platform::Share::DenyReadWrite);
    ASSERT_TRUE(holder.isOpen());
    ByteArray bytes;
    EXPECT_FALSE(loadDataFile(path("locked"), bytes));
}

// Reading a whole gibibyte would cost seconds of every test run, so the
// accepted limit itself is checked on the size rule the loader applies.
TEST_F(DataFileTest, SizeLimitIsOneGibibyte) {
    const std::string name = dir.file("big");
    ASSERT_TRUE(writeFile(name, ""));
    // A sparse file one byte over the limit, so the rejection comes from the size alone and
    // nothing is read into the output.
    std::filesystem::resize_file(name, kMaxDataFileSize + 1);  // sparse
    ByteArray bytes;
    EXPECT_FALSE(loadDataFile(widen(name), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(dataFileSizeAccepted(kMaxDataFileSize));
    EXPECT_FALSE(dataFileSizeAccepted(kMaxDataFileSize + 1));
    // The size check takes a signed value and refuses a negative one such as -1.
    EXPECT_FALSE(dataFileSizeAccepted(-1));
}

TEST(AnsiTextTest, ConvertsTheAnsiCodePage) {
    const std::string japanese = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語 in code page 932
    EXPECT_EQ(ansiToWide(reinterpret_cast<const std::uint8_t*>(japanese.data()), 6),
              u"日本語");
    EXPECT_EQ(wideToAnsi(u"日本語"), japanese);
    // A length of 0 gives empty text even though the pointer has bytes behind it.
    EXPECT_EQ(ansiToWide(reinterpret_cast<const std::uint8_t*>("abc"), 0), u"");
    EXPECT_EQ(bytesToWide(ByteArray{}), u"");
    // bytesToWide stops at the first NUL byte.
    EXPECT_EQ(bytesToWide(bytesOf(std::string("a\0b", 3))), u"a");
    EXPECT_EQ(bytesToWide(bytesOf("a\\b")), u"a\\b");
    EXPECT_EQ(wideToAnsi(u""), "");
    // Each character the code page lacks becomes one blank.
    EXPECT_EQ(wideToAnsi(u"a\u00e9b\u4e02c"), "a b c");
}

}  // namespace
