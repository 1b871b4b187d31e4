#include "Files/Support/Support_Stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"

namespace {

struct StreamDeleter {
    void operator()(CStream* s) const { CStream_Delete(s); }
};
using StreamPtr = std::unique_ptr<CStream, StreamDeleter>;

// A stream holding exactly `bytes`, positioned at 0.
StreamPtr StreamOf(const std::vector<uint8_t>& bytes) {
    StreamPtr s(new CStream(0));
    s->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    s->Seek(0);
    return s;
}

std::vector<uint8_t> Bytes(const CStream& s) {
    return std::vector<uint8_t>(s.buffer, s.buffer + s.size);
}

TEST(Stream, GrowsByDoublingOrToWhatIsNeeded) {
    CStream s(0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    s.WriteInteger(1);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{1, 0, 0, 0}));

    CStream four(4);
    four.Seek(2);
    const uint8_t three[3] = {7, 8, 9};
    EXPECT_EQ(four.Write(three, 3), 3);
    EXPECT_EQ(four.GetSize(), 8);
    EXPECT_EQ(four.GetPosition(), 5);

    // A length that would overflow the position is refused, not wrapped.
    EXPECT_EQ(four.Write(three, std::numeric_limits<int64_t>::max()), 0);
    EXPECT_EQ(four.Write(three, 0), 0);
    EXPECT_EQ(four.Write(nullptr, 3), 0);
    EXPECT_EQ(four.GetSize(), 8);
}

TEST(Stream, ValuesRoundTripAndShortReadsGiveZero) {
    CStream s(0);
    s.WriteInteger(-2);
    s.WriteInt64(INT64_C(0x0123456789ABCDEF));
    s.WriteDouble(-0.15625);
    EXPECT_EQ(s.WriteString("hi"), 2);
    const int64_t emptyResult = s.WriteString("");
    EXPECT_EQ(emptyResult, s.GetPosition());
    const int64_t end = s.GetPosition();
    s.Seek(0);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_EQ(s.ReadInt64(), INT64_C(0x0123456789ABCDEF));
    EXPECT_EQ(s.ReadDouble(), -0.15625);
    char* text = s.ReadString();
    EXPECT_STREQ(text, "hi");
    MM_FREE(text);
    EXPECT_EQ(s.ReadString(), nullptr);
    EXPECT_EQ(s.GetPosition(), end);

    auto tail = StreamOf({1, 2, 3});
    EXPECT_EQ(tail->ReadInteger(), 0);
    EXPECT_EQ(tail->ReadInt64(), 0);
    EXPECT_EQ(tail->ReadDouble(), 0.0);
    EXPECT_EQ(tail->GetPosition(), 0);
    uint8_t out[8] = {};
    EXPECT_EQ(tail->Read(out, 8), 3);
    EXPECT_EQ(tail->Read(out, 8), 0);
}

TEST(Stream, ReadStringTakesNoMoreThanTheData) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;  // null: no text
        int64_t endPosition;
    } cases[] = {
        {{3, 0, 0, 0, 'a', 'b', 'c'}, "abc", 7},
        {{0, 0, 0, 0}, nullptr, 4},
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, "ab", 6},
        {{5, 0}, "", 2},  // length from the two bytes there are
        {{}, nullptr, 0},
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.bytes);
        char* text = s->ReadString();
        if (c.text) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(s->GetPosition(), c.endPosition);
        MM_FREE(text);
    }
}

TEST(Stream, SeekStaysInside) {
    auto s = StreamOf({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(s->Seek(-5), 0);
    EXPECT_EQ(s->Seek(99), 6);
    EXPECT_EQ(s->SeekFrom(-2, 2), 4);
    EXPECT_EQ(s->SeekFrom(1, 1), 5);
    EXPECT_EQ(s->SeekFrom(3, 7), 5);
    EXPECT_EQ(s->SeekFrom(std::numeric_limits<int64_t>::min(), 1), 0);
    EXPECT_EQ(s->SeekFrom(std::numeric_limits<int64_t>::max(), 2), 6);
}

TEST(Stream, HexRoundTrip) {
    auto s = StreamOf({0x00, 0xAB, 0x7F});
    EXPECT_EQ(s->ConvertToHex(), nullptr);  // position 0
    s->Seek(2);
    char* hex = s->ConvertToHex();
    EXPECT_STREQ(hex, "00AB");
    MM_FREE(hex);

    CStream back(0);
    back.ConvertFromHex("00ab");
    EXPECT_EQ(Bytes(back), (std::vector<uint8_t>{0x00, 0xAB}));
    EXPECT_EQ(back.GetPosition(), 0);
    back.ConvertFromHex("");
    EXPECT_EQ(back.GetSize(), 2);
    back.ConvertFromHex("FF0");  // the odd digit is not a pair
    EXPECT_EQ(Bytes(back), (std::vector<uint8_t>{0xFF}));
}

TEST(Stream, CopyFromClampsToTheSource) {
    auto source = StreamOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    source->Seek(4);
    CStream copy(0);
    EXPECT_EQ(copy.CopyFrom(source.get(), 10, false), 6);
    EXPECT_EQ(source->GetPosition(), 10);
    EXPECT_EQ(copy.GetPosition(), 6);
    EXPECT_EQ(copy.GetBuffer()[0], 4);

    CStream whole(0);
    source->Seek(3);
    EXPECT_EQ(whole.CopyFrom(source.get(), 0, false), 10);
    EXPECT_EQ(Bytes(whole), Bytes(*source));
    EXPECT_EQ(source->GetPosition(), 10);

    source->Seek(7);
    CStream view(0);
    EXPECT_EQ(view.CopyFrom(source.get(), 100, true), 3);
    EXPECT_TRUE(view.IsBorrowed());
    EXPECT_EQ(view.GetBuffer(), source->GetBuffer() + 7);
    EXPECT_EQ(view.GetSize(), 3);
    EXPECT_EQ(view.GetPosition(), 3);
    EXPECT_EQ(source->GetPosition(), 10);

    // A view that has to grow becomes an owned copy and leaves the source alone.
    const uint8_t more[4] = {40, 41, 42, 43};
    EXPECT_EQ(view.Write(more, 4), 4);
    EXPECT_FALSE(view.IsBorrowed());
    EXPECT_EQ(Bytes(view), (std::vector<uint8_t>{7, 8, 9, 40, 41, 42, 43}));
    EXPECT_EQ(Bytes(*source), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(source->CopyFrom(source.get(), 0, false), 0);
}

TEST(Stream, AStreamGrowsWhileWritingFromAViewOfItself) {
    auto s = StreamOf({1, 2, 3, 4});
    CStream view(0);
    view.CopyFrom(s.get(), 4, true);
    view.Seek(0);
    s->Seek(4);
    EXPECT_EQ(s->CopyFrom(&view, 4, false), 4);  // s reallocates mid-copy
    EXPECT_EQ(Bytes(*s), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
}

// A stream holding a 4-byte length, the compressed bytes, then the marker 0x5A5A5A5A.
StreamPtr Compressed(const std::vector<uint8_t>& plain, int32_t declared = -1) {
    uLongf packedSize = compressBound(plain.size());
    std::vector<uint8_t> packed(packedSize);
    EXPECT_EQ(compress(packed.data(), &packedSize, plain.data(), plain.size()), Z_OK);
    packed.resize(packedSize);
    StreamPtr s(new CStream(0));
    s->WriteInteger(declared >= 0 ? declared : static_cast<int32_t>(packed.size()));
    s->Write(packed.data(), static_cast<int64_t>(packed.size()));
    s->WriteInteger(0x5A5A5A5A);
    s->Seek(0);
    return s;
}

TEST(Stream, InflatesAZlibBlock) {
    std::vector<uint8_t> plain(100000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    auto s = Compressed(plain);
    StreamPtr out(s->ZDecompressStream());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPosition(), 0);
    std::vector<uint8_t> got(plain.size());
    EXPECT_EQ(out->Read(got.data(), static_cast<int64_t>(got.size())), static_cast<int64_t>(plain.size()));
    EXPECT_EQ(got, plain);
    EXPECT_EQ(s->ReadInteger(), 0x5A5A5A5A);  // the source ends after the compressed bytes
}

TEST(Stream, BadCompressedDataGivesNull) {
    std::vector<uint8_t> plain(5000, 'q');
    auto corrupt = Compressed(plain);
    corrupt->GetBuffer()[6] ^= 0xFF;
    EXPECT_EQ(corrupt->ZDecompressStream(), nullptr);
    EXPECT_EQ(corrupt->ReadInteger(), 0x5A5A5A5A);

    auto truncated = Compressed(plain, 6);  // the stream stops before its end
    EXPECT_EQ(truncated->ZDecompressStream(), nullptr);
    EXPECT_EQ(truncated->GetPosition(), 10);

    auto oversized = Compressed(plain, 0x7FFFFFFF);  // clamped to the data: marker bytes are not zlib
    StreamPtr inflated(oversized->ZDecompressStream());
    EXPECT_NE(inflated, nullptr);
    EXPECT_EQ(oversized->GetPosition(), oversized->GetSize());

    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 0, 0, 0},
                                              std::vector<uint8_t>{0xF0, 0xFF, 0xFF, 0xFF, 0x78}}) {
        auto s = StreamOf(bytes);
        EXPECT_EQ(s->ZDecompressStream(), nullptr);
    }
}

TEST(Stream, ScrambleIsAPermutationThatDescrambleUndoes) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    for (int32_t seed : {Stream_ScriptTextSeed, 0, -123456789}) {
        auto s = StreamOf(all);
        s->Scramble(seed, 0, 0);
        const std::vector<uint8_t> scrambled = Bytes(*s);
        EXPECT_NE(scrambled, all) << seed;
        EXPECT_EQ(std::set<uint8_t>(scrambled.begin(), scrambled.end()).size(), 256u);
        s->Descramble(seed, 0, 0);
        EXPECT_EQ(Bytes(*s), all) << seed;
    }
    auto part = StreamOf(all);
    part->Scramble(Stream_ScriptTextSeed, 10, 20);
    const std::vector<uint8_t> scrambled = Bytes(*part);
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 10, scrambled.begin()));
    EXPECT_TRUE(std::equal(all.begin() + 30, all.end(), scrambled.begin() + 30));
    part->Descramble(Stream_ScriptTextSeed, 10, 1000);
    EXPECT_NE(Bytes(*part), all);  // descrambling past the scrambled range changes other bytes
    part->Scramble(Stream_ScriptTextSeed, 30, 0);
    EXPECT_EQ(Bytes(*part), all);
}

}  // namespace
