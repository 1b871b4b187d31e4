#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Base_Hash.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        snprintf(two, sizeof two, "%02x", bytes[i]);
        s += two;
    }
    return s;
}

// Feeds the message in pieces of `piece` bytes (0: all at once) so block boundaries fall anywhere.
std::string Md5Hex(const std::string& message, size_t piece = 0) {
    MD5Context ctx;
    MD5_Init(&ctx);
    if (piece == 0) piece = message.size() + 1;
    for (size_t i = 0; i < message.size(); i += piece)
        MD5_Update(&ctx, message.data() + i, std::min(piece, message.size() - i));
    MD5_Final(&ctx);
    return Hex(ctx.digest, 16);
}

std::string Sha1Hex(const std::string& message, size_t piece = 0) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    if (piece == 0) piece = message.size() + 1;
    for (size_t i = 0; i < message.size(); i += piece)
        SHA1_Input(&ctx, message.data() + i, std::min(piece, message.size() - i));
    EXPECT_TRUE(SHA1_Result(&ctx));
    uint8_t digest[20];
    SHA1_GetDigest(&ctx, digest);
    return Hex(digest, 20);
}

const std::string kMillionA(1000000, 'a');
const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(HashCrc32, RegisterWithoutFinalInversion) {
    CRC32_BuildTable();
    EXPECT_EQ(CRC32_String("abc"), 0xCADBBE3Du);
    EXPECT_EQ(CRC32_String(""), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String(nullptr), 0xFFFFFFFFu);
    // The complement of the published check value of "123456789".
    EXPECT_EQ(CRC32_String("123456789"), ~0xCBF43926u);
    const char bytes[] = {'a', '\0', 'b'};
    EXPECT_EQ(CRC32_Buffer(bytes, 3), ~0x15E87871u);  // the NUL is hashed too
    EXPECT_EQ(CRC32_Buffer("abc", 3), CRC32_String("abc"));
}

TEST(HashMurmur3, PublishedVectors) {
    struct Case {
        std::string data;
        uint32_t seed;
        uint32_t hash;
    } cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7u},
        {"", 0xFFFFFFFFu, 0x81F16F39u},
        {std::string(4, '\0'), 0, 0x2362F9DEu},
        {"aaaa", 0x9747B28Cu, 0x5A97808Au},
        {"abc", 0, 0xB3DD93FAu},
        {"Hello, world!", 0x9747B28Cu, 0x24884CBAu},
        {"The quick brown fox jumps over the lazy dog", 0x9747B28Cu, 0x2FA826CDu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurmurHash3_32(c.data.data(), c.data.size(), c.seed), c.hash) << '"' << c.data << '"';
    EXPECT_EQ(MurmurHash3_String(""), 0u);
    EXPECT_EQ(MurmurHash3_String("abc"), 0xB3DD93FAu);
}

TEST(HashMd5, Rfc1321Vectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Md5Hex(k448Bits), "8215ef0796a20bcaaae116d3876c664a");
    for (size_t piece : {0, 1, 7, 63, 64, 65, 4096})
        EXPECT_EQ(Md5Hex(kMillionA, piece), "7707d6ae4e027c70eea2a935c2296f21") << "piece " << piece;
}

TEST(HashSha1, Rfc3174Vectors) {
    EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex(k448Bits), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    for (size_t piece : {0, 1, 7, 55, 56, 64, 4096})
        EXPECT_EQ(Sha1Hex(kMillionA, piece), "34aa973cd4c4daa4f61eeb2bdbad27316534016f") << "piece " << piece;
}

TEST(HashSha1, ResultOnceAndInputAfterResultCorrupts) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    SHA1_Input(&ctx, "abc", 3);
    ASSERT_TRUE(SHA1_Result(&ctx));
    uint8_t first[20], second[20];
    SHA1_GetDigest(&ctx, first);
    ASSERT_TRUE(SHA1_Result(&ctx));  // a second call changes nothing
    SHA1_GetDigest(&ctx, second);
    EXPECT_EQ(Hex(first, 20), Hex(second, 20));

    SHA1_Input(&ctx, "d", 1);
    EXPECT_FALSE(SHA1_Result(&ctx));
    SHA1_Reset(&ctx);
    EXPECT_TRUE(SHA1_Result(&ctx));
}

TEST(HashBase64, EncodeRfc4648Vectors) {
    const char* cases[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"},
                              {"abc", "YWJj"},
                              {"ab", "YWI="}};
    for (auto& c : cases) {
        char out[16];
        memset(out, '#', sizeof out);
        Base64_Encode(c[0], strlen(c[0]), out);
        EXPECT_STREQ(out, c[1]);

        char back[16];
        memset(back, '#', sizeof back);
        Base64_Decode(c[1], sizeof back, back, true);
        EXPECT_STREQ(back, c[0]) << c[1];
    }
    const uint8_t binary[] = {0x00, 0xFB, 0xFF, 0x3E};
    char out[16];
    Base64_Encode(binary, sizeof binary, out);
    EXPECT_STREQ(out, "APv/Pg==");
}

TEST(HashBase64, DecodeIsBoundedAndStopsAtForeignCharacters) {
    struct Case {
        const char* text;
        size_t outputSize;
        bool terminate;
        std::vector<uint8_t> expected;  // bytes written, then the first untouched one (0xEE)
    } cases[] = {
        {"YWI=", 4, true, {'a', 'b', 0, 0xEE}},
        {"YWI=", 2, true, {'a', 0xEE}},  // one byte fits, the NUL does not
        {"YWI=", 4, false, {'a', 'b', 0xEE}},
        {"YWJj", 4, true, {'a', 'b', 'c', 0xEE}},  // the NUL would be a fourth byte
        {"YW", 8, true, {'a', 0, 0xEE}},           // a final group of two gives one byte
        {"Y", 8, true, {0, 0xEE}},                 // a lone character gives nothing
        {"Zm9v!Zm9v", 8, true, {'f', 'o', 'o', 0, 0xEE}},
        {"Zm9v\nZm9v", 8, true, {'f', 'o', 'o', 0, 0xEE}},
        {"Zm9vYmFy", 1, true, {0xEE}},
        {"Zm9vYmFy", 0, true, {0xEE}},
        {nullptr, 4, true, {0, 0xEE}},
    };
    for (const Case& c : cases) {
        uint8_t out[16];
        memset(out, 0xEE, sizeof out);
        Base64_Decode(c.text, c.outputSize, out, c.terminate);
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.expected.size()), c.expected)
            << (c.text ? c.text : "(null)") << " size " << c.outputSize;
    }
}

TEST(HashMisc, FilePosToIntKeepsLow32Bits) {
    EXPECT_EQ(FilePosToInt(123), 123);
    EXPECT_EQ(FilePosToInt(0x100000005LL), 5);
    EXPECT_EQ(FilePosToInt(0xFFFFFFFFLL), -1);
}

std::string g_shown;
TEST(HashMisc, ShowMessageGoesToTheInstalledHandler) {
    ShowMessage_SetHandler([](const char* text) { g_shown = text; });
    ShowMessage("Unable to find game!");
    EXPECT_EQ(g_shown, "Unable to find game!");
    ShowMessage_SetHandler(nullptr);
    testing::internal::CaptureStderr();
    ShowMessage("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
}

}  // namespace
