// The buffer classes on their own: alignment, typed writes and reads at the position, the three
// end behaviours (fixed, grow, wrap) and the fast buffer, seeks, explicit offsets, fills, copies,
// raw bytes, Base64 and digests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Buffer/IBuffer.h"
#include "Files/Runner/Runner_Reset.h"
#include "support/OwnedValue.h"

namespace {

using testsupport::Val;
using Bytes = std::vector<uint8_t>;

class Buffers : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
};

Bytes BytesOf(const IBuffer& b, int32_t from = 0, int32_t count = -1) {
    if (count < 0) count = b.size - from;
    return Bytes(b.data + from, b.data + from + count);
}

int32_t WriteReal(IBuffer& b, int32_t type, double d) {
    Val v(d);
    return b.Write(type, &v.v);
}

// Read's code and value (real or int64 as a double, text as a string).
struct ReadOut {
    int32_t code;
    double number;
    std::string text;
};
ReadOut ReadOne(IBuffer& b, int32_t type) {
    Val v;
    ReadOut out{b.Read(type, &v.v), 0, ""};
    if (v.kind() == ValueKind::String)
        out.text = ScriptValue_GetText(&v.v);
    else if (v.kind() == ValueKind::Int64)
        out.number = static_cast<double>(v.v.i64);
    else
        out.number = v.real();
    return out;
}

TEST_F(Buffers, AlignmentIsTheLowNineBitsRoundedUpToAPowerOfTwo) {
    const struct {
        int32_t requested, alignment;
    } cases[] = {{0, 1}, {1, 1}, {3, 4}, {300, 512}, {512, 1}, {1024, 1}, {64, 64}, {-1, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(Buffer_NormaliseAlignment(c.requested), c.alignment);
        Buffer_Standard b(16, buffer_fixed, c.requested);
        EXPECT_EQ(b.alignment, c.alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % static_cast<uintptr_t>(c.alignment), 0u);
        EXPECT_EQ(b.usedSize, 16);
        EXPECT_EQ(BytesOf(b), Bytes(16, 0));  // a new buffer is zero-filled
    }
}

TEST_F(Buffers, TypedWritesAlignAndStoreLittleEndian) {
    Buffer_Standard b(16, buffer_fixed, 4);
    memset(b.data, 0xEE, 16);
    EXPECT_EQ(WriteReal(b, buffer_u8, 0xAB), 0);
    EXPECT_EQ(WriteReal(b, buffer_u32, 0x11223344), 0);
    // Bytes 1..3 are skipped, not cleared.
    EXPECT_EQ(BytesOf(b, 0, 8), (Bytes{0xAB, 0xEE, 0xEE, 0xEE, 0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(b.position, 8);

    Buffer_Standard big(4096, buffer_fixed, 4);
    for (double n : {2.0, 11.0, 1.0})
        EXPECT_EQ(WriteReal(big, buffer_u32, n), 0);
    EXPECT_EQ(BytesOf(big, 0, 12), (Bytes{2, 0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(Buffers, EveryDataTypeRoundTripsAtItsSize) {
    const struct {
        int32_t type;
        double written, read;
        int32_t bytes;
    } cases[] = {
        {buffer_u8, 300, 44, 1},         {buffer_s8, -3, -3, 1},       {buffer_u16, 70000, 4464, 2},
        {buffer_s16, -2, -2, 2},         {buffer_u32, -1, 4294967295.0, 4}, {buffer_s32, -5, -5, 4},
        {buffer_f32, 0.5, 0.5, 4},       {buffer_f64, 0.1, 0.1, 8},    {buffer_bool, 0.7, 1, 1},
        {buffer_bool, 0.2, 0, 1},        {buffer_u64, 1e15, 1e15, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.written);
        Buffer_Standard b(16, buffer_grow, 1);
        EXPECT_EQ(WriteReal(b, c.type, c.written), 0);
        EXPECT_EQ(b.position, c.bytes);
        EXPECT_EQ(BufferDataType_Size(c.type), c.bytes);
        b.Seek(0, 0);
        const ReadOut r = ReadOne(b, c.type);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.number, c.read);
    }
    // u64 reads back as a 64-bit integer value; f16 and unknown types are refused both ways.
    Buffer_Standard b(16, buffer_grow, 1);
    Val big = Val::Int64(0x0102030405060708LL);
    EXPECT_EQ(b.Write(buffer_u64, &big.v), 0);
    b.Seek(0, 0);
    Val out;
    EXPECT_EQ(b.Read(buffer_u64, &out.v), 0);
    EXPECT_EQ(out.kind(), ValueKind::Int64);
    EXPECT_EQ(out.v.i64, 0x0102030405060708LL);
    for (int32_t type : {int32_t{buffer_f16}, 0, 14}) {
        SCOPED_TRACE(type);
        b.Seek(0, 0);
        EXPECT_EQ(WriteReal(b, type, 1), -1);
        EXPECT_EQ(b.position, 0);
        const ReadOut r = ReadOne(b, type);
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.number, 0);
    }
}

TEST_F(Buffers, TextsTakeTheirTerminatorAsStringAndNotAsText) {
    Buffer_Standard b(32, buffer_grow, 1);
    Val abc("abc"), number(5);
    EXPECT_EQ(b.Write(buffer_string, &abc.v), 0);
    EXPECT_EQ(b.position, 4);
    EXPECT_EQ(b.Write(buffer_text, &abc.v), 0);
    EXPECT_EQ(b.position, 7);
    EXPECT_EQ(BytesOf(b, 0, 8), (Bytes{'a', 'b', 'c', 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(b.Write(buffer_string, &number.v), -1);  // no text given
    b.Seek(0, 0);
    EXPECT_EQ(ReadOne(b, buffer_string).text, "abc");
    EXPECT_EQ(b.position, 4);
    EXPECT_EQ(ReadOne(b, buffer_text).text, "abc");
    EXPECT_EQ(b.position, 8);  // one past the text
    // A null text is written as the one character 4.
    b.Seek(0, 0);
    EXPECT_EQ(b.WriteString(nullptr), 0);
    EXPECT_EQ(BytesOf(b, 0, 2), (Bytes{4, 0}));
}

TEST_F(Buffers, ATextReadStopsAtWhatWasWritten) {
    Buffer_Standard b(0, buffer_grow, 1);
    Val text("hello");
    EXPECT_EQ(b.Write(buffer_text, &text.v), 0);  // no terminator: the read stops at usedSize
    EXPECT_EQ(b.usedSize, 5);
    b.Seek(0, 0);
    EXPECT_EQ(ReadOne(b, buffer_string).text, "hello");
    EXPECT_EQ(b.position, 6);
}

TEST_F(Buffers, ReadingPastTheEnd) {
    const struct {
        int32_t type, size, code;
        double value;
    } cases[] = {
        {buffer_fixed, 4, -1, -3},
        {buffer_grow, 4, -1, -3},
        {buffer_fast, 4, -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<IBuffer> b(c.type == buffer_fast ? static_cast<IBuffer*>(new Buffer_Fast(c.size, c.type, 1))
                                                         : new Buffer_Standard(c.size, c.type, 1));
        b->Seek(0, c.size);
        const ReadOut r = ReadOne(*b, buffer_u8);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.number, c.value);
    }
    // Not enough bytes left for the value.
    Buffer_Standard b(6, buffer_fixed, 1);
    b.Seek(0, 4);
    EXPECT_EQ(ReadOne(b, buffer_u32).number, -3);
}

TEST_F(Buffers, FastBuffersTakeSingleBytesOnly) {
    Buffer_Fast b(2, buffer_fast, 4);
    EXPECT_EQ(WriteReal(b, buffer_u32, 1), -4);
    EXPECT_EQ(WriteReal(b, buffer_u8, 0x1FF), 0);
    EXPECT_EQ(WriteReal(b, buffer_u8, 7), 0);  // no alignment
    EXPECT_EQ(WriteReal(b, buffer_u8, 9), -2);
    EXPECT_EQ(BytesOf(b), (Bytes{0xFF, 7}));
    b.Seek(0, 0);
    EXPECT_EQ(ReadOne(b, buffer_u16).code, -4);
    EXPECT_EQ(ReadOne(b, buffer_u8).number, 255);
    Val v(3), out;
    b.Poke(1, buffer_u8, &v.v);
    b.Poke(2, buffer_u8, &v.v);  // outside: nothing
    b.Peek(1, buffer_u8, &out.v);
    EXPECT_EQ(out.real(), 3);
    b.Peek(1, buffer_s8, &out.v);
    EXPECT_EQ(out.real(), 0);
}

TEST_F(Buffers, WrapBuffersContinueAtByteZeroAndKeepTheStreamAligned) {
    Buffer_Standard ten(10, buffer_wrap, 1);
    for (double n : {0x04030201, 0x08070605, 0x0C0B0A09})
        EXPECT_EQ(WriteReal(ten, buffer_u32, n), 0);
    EXPECT_EQ(BytesOf(ten), (Bytes{0x0B, 0x0C, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}));
    EXPECT_EQ(ten.position, 2);
    // Reading wraps the same way.
    ten.Seek(0, 8);
    EXPECT_EQ(ReadOne(ten, buffer_u32).number, 0x0C0B0A09);
    EXPECT_EQ(ten.position, 2);

    Buffer_Standard six(6, buffer_wrap, 4);
    EXPECT_EQ(WriteReal(six, buffer_u32, 1), 0);
    EXPECT_EQ(WriteReal(six, buffer_u32, 2), 0);  // bytes 4, 5, 0, 1
    EXPECT_EQ(six.alignPhase, 2);
    EXPECT_EQ(six.position, 2);
    EXPECT_EQ(WriteReal(six, buffer_u8, 9), 0);  // the next aligned position is 2, not 4
    EXPECT_EQ(six.data[2], 9);
    EXPECT_EQ(six.position, 3);
}

TEST_F(Buffers, GrowBuffersDoubleOrTakeWhatIsNeeded) {
    Buffer_Standard b(16, buffer_grow, 1);
    b.data[3] = 0x5A;
    b.Seek(0, 14);
    EXPECT_EQ(WriteReal(b, buffer_u32, 1), 0);
    EXPECT_EQ(b.size, 32);
    EXPECT_EQ(b.data[3], 0x5A);  // old bytes kept
    b.Seek(0, 40);
    EXPECT_EQ(WriteReal(b, buffer_u32, 1), 0);
    EXPECT_EQ(b.size, 64);
    // A jump past twice the size takes exactly what is needed; an empty buffer likewise.
    b.Seek(0, 200);
    EXPECT_EQ(WriteReal(b, buffer_u8, 1), 0);
    EXPECT_EQ(b.size, 201);
    Buffer_Standard empty;
    EXPECT_EQ(WriteReal(empty, buffer_f64, 1), 0);
    EXPECT_EQ(empty.size, 8);
    // Past the largest size the write fails and nothing moves.
    b.Seek(0, INT32_MAX - 2);
    EXPECT_EQ(WriteReal(b, buffer_u32, 1), -2);
    EXPECT_EQ(b.size, 201);
    EXPECT_EQ(b.data[3], 0x5A);
}

TEST_F(Buffers, FixedBuffersRefuseWhatDoesNotFit) {
    Buffer_Standard b(10, buffer_fixed, 1);
    EXPECT_EQ(b.Seek(0, 100), 100);
    EXPECT_EQ(WriteReal(b, buffer_u8, 1), -2);
    EXPECT_EQ(ReadOne(b, buffer_u8).code, -1);
    b.Seek(0, 8);
    EXPECT_EQ(WriteReal(b, buffer_u32, 1), -2);  // never written in part
    EXPECT_EQ(BytesOf(b, 8), (Bytes{0, 0}));
    Buffer_Standard vb(4, buffer_vbuffer, 1);
    EXPECT_EQ(WriteReal(vb, buffer_f64, 1), -2);
}

TEST_F(Buffers, SeeksFromEachBase) {
    Buffer_Standard b(10, buffer_fixed, 1);
    const struct {
        int32_t base, offset, position;
    } steps[] = {{0, 100, 100}, {2, 3, 7}, {1, -5, 2}, {1, -50, 0}, {2, 50, 0}, {2, -4, 10}, {0, -4, 0}, {9, 3, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.base << ", " << s.offset);
        EXPECT_EQ(b.Seek(s.base, s.offset), s.position);
    }
    // A wrap buffer's relative seek stays inside the block and moves the stream's alignment.
    Buffer_Standard w(6, buffer_wrap, 4);
    EXPECT_EQ(w.Seek(1, 8), 2);
    EXPECT_EQ(w.alignPhase, 2);
    EXPECT_EQ(w.Seek(1, -8), 0);
    EXPECT_EQ(w.alignPhase, 0);
}

TEST_F(Buffers, ResizeKeepsBytesAndPullsThePositionBack) {
    Buffer_Standard b(8, buffer_fixed, 1);
    b.data[1] = 7;
    b.Seek(0, 6);
    b.Resize(16);
    EXPECT_EQ(b.size, 16);
    EXPECT_EQ(b.position, 6);
    EXPECT_EQ(b.data[1], 7);
    EXPECT_EQ(BytesOf(b, 8), Bytes(8, 0));
    b.Resize(4);
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.usedSize, 4);
    for (int32_t bad : {0, -5}) {
        b.Resize(bad);
        EXPECT_EQ(b.size, 4);
        EXPECT_EQ(b.data[1], 7);
    }
}

TEST_F(Buffers, PeekAndPokeAtOffsets) {
    Buffer_Standard b(8, buffer_fixed, 4);
    Val v(0x0201), big = Val::Int64(5), text("hi"), out;
    b.Poke(1, buffer_u16, &v.v);  // no alignment
    EXPECT_EQ(BytesOf(b, 0, 4), (Bytes{0, 1, 2, 0}));
    b.Poke(7, buffer_u16, &v.v);  // past the end: nothing
    b.Poke(-1, buffer_u8, &v.v);
    b.Poke(0, buffer_u64, &big.v);
    b.Poke(4, buffer_string, &text.v);
    EXPECT_EQ(BytesOf(b), (Bytes{0, 1, 2, 0, 'h', 'i', 0, 0}));
    EXPECT_EQ(b.position, 0);
    b.Peek(1, buffer_u16, &out.v);
    EXPECT_EQ(out.real(), 0x0201);
    for (int32_t type : {buffer_string, buffer_text, buffer_u64, buffer_f16}) {
        b.Peek(4, type, &out.v);
        EXPECT_EQ(out.kind(), ValueKind::Real);
        EXPECT_EQ(out.real(), 0) << type;
    }
    b.Peek(6, buffer_u32, &out.v);
    EXPECT_EQ(out.real(), 0);
    // A byte holding 7 reads back as 7 through bool.
    b.data[0] = 7;
    b.Peek(0, buffer_bool, &out.v);
    EXPECT_EQ(out.real(), 7);
    // Wrap buffers continue at byte 0 and reduce the offset.
    Buffer_Standard w(4, buffer_wrap, 1);
    Val word(0x44332211);
    w.Poke(7, buffer_u32, &word.v);
    EXPECT_EQ(BytesOf(w), (Bytes{0x22, 0x33, 0x44, 0x11}));
    w.Peek(3, buffer_u32, &out.v);
    EXPECT_EQ(out.real(), 0x44332211);
}

TEST_F(Buffers, FillPlacesElementsOnAlignedOffsetsOrEveryStride) {
    const struct {
        int32_t alignment, offset, count, type, stride;
        bool clear;
        Bytes expected;
    } cases[] = {
        {4, 0, 8, buffer_u8, -1, true, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xEE, 0xEE}},
        {4, 1, 8, buffer_u8, -1, true, {0xEE, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xEE}},
        {1, 2, 3, buffer_u8, -1, true, {0xEE, 0xEE, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {1, 0, 10, buffer_u8, 3, false, {0xFF, 0xEE, 0xEE, 0xFF, 0xEE, 0xEE, 0xFF, 0xEE, 0xEE, 0xFF}},
        // The last element does not fit in what is left: the tail stays as it was.
        {1, 0, -1, buffer_u32, 4, true, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xEE, 0xEE}},
        {4, 0, 10, buffer_u32, -1, true, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xEE, 0xEE}},
        // An element cut to the stride.
        {1, 0, 4, buffer_u32, 2, true, {0xFF, 0, 0xFF, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {1, 12, 3, buffer_u8, -1, true, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.offset << " " << c.count << " " << c.stride);
        Buffer_Standard b(10, buffer_fixed, c.alignment);
        memset(b.data, 0xEE, 10);
        Val v(255);
        b.Fill(c.offset, c.count, c.type, &v.v, c.stride, c.clear);
        EXPECT_EQ(BytesOf(b), c.expected);
    }
    // A wrap buffer's fill continues at byte 0; u64 and f16 fill nothing.
    Buffer_Standard w(4, buffer_wrap, 1);
    Val v(0x0201);
    w.Fill(3, 4, buffer_u16, &v.v, -1, true);
    EXPECT_EQ(BytesOf(w), (Bytes{2, 1, 2, 1}));
    Buffer_Standard none(4, buffer_fixed, 1);
    none.Fill(0, 4, buffer_u64, &v.v, -1, true);
    none.Fill(0, 4, buffer_f16, &v.v, -1, true);
    EXPECT_EQ(BytesOf(none), Bytes(4, 0));
}

TEST_F(Buffers, CopyFromMemoryClampsGrowsAndWraps) {
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    const struct {
        const char* name;
        int32_t type, size, sourceOffset, count, destOffset;
        bool grow, destWraps, sourceWraps;
        int32_t end;
        Bytes expected;
    } cases[] = {
        {"whole into fixed", buffer_fixed, 4, 0, -1, 0, false, false, false, 4, {1, 2, 3, 4}},
        {"cut at the destination", buffer_fixed, 4, 2, 10, 1, false, false, false, 4, {0, 3, 4, 5}},
        {"source offset clamped", buffer_fixed, 4, 9, -1, 0, false, false, false, 1, {6, 0, 0, 0}},
        {"offset past a fixed end", buffer_fixed, 4, 0, 2, 4, false, false, false, -1, {0, 0, 0, 0}},
        {"grow to exactly", buffer_grow, 2, 0, 3, 4, true, false, false, 7, {0, 0, 0, 0, 1, 2, 3}},
        {"wrapping destination", buffer_wrap, 4, 0, 3, 6, false, true, false, 1, {3, 0, 1, 2}},
        // Chunked copies leave the end offset taken modulo the destination's size.
        {"wrapping source", buffer_fixed, 4, 4, 4, 0, false, false, true, 0, {5, 6, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer_Standard b(c.size, c.type, 1);
        EXPECT_EQ(IBuffer_CopyFromMemory(&b, source, 6, c.sourceOffset, c.count, c.destOffset, c.grow, c.destWraps,
                                         c.sourceWraps),
                  c.end);
        EXPECT_EQ(BytesOf(b), c.expected);
    }
    Buffer_Standard b(4, buffer_fixed, 1);
    EXPECT_EQ(IBuffer_CopyFromMemory(&b, nullptr, 6, 0, -1, 0, false, false, false), -1);
    EXPECT_EQ(IBuffer_CopyFromMemory(&b, source, 0, 0, -1, 0, false, false, false), -1);
    uint8_t plain[4] = {};
    EXPECT_EQ(IBuffer_CopyToMemory(plain, 4, source, 6, 5, 3, 2, true, true), 1);
    EXPECT_EQ(Bytes(plain, plain + 4), (Bytes{2, 0, 6, 1}));
}

TEST_F(Buffers, BuffersCopyIntoEachOther) {
    Buffer_Standard from(4, buffer_wrap, 1), grow(0, buffer_grow, 1), fixed(2, buffer_fixed, 1);
    for (int i = 0; i < 4; ++i)
        from.data[i] = static_cast<uint8_t>(i + 1);
    from.Copy(2, 4, &grow, 1);  // wraps out of the source, grows the destination
    EXPECT_EQ(BytesOf(grow), (Bytes{0, 3, 4, 1, 2}));
    from.Copy(0, 4, &fixed, 0);
    EXPECT_EQ(BytesOf(fixed), (Bytes{1, 2}));
    from.Copy(0, 4, nullptr, 0);
}

TEST_F(Buffers, RawBytesFollowEachEndBehaviour) {
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    Buffer_Standard fixed(4, buffer_fixed, 4), grow(2, buffer_grow, 4), wrap(4, buffer_wrap, 4);
    fixed.Seek(0, 1);
    EXPECT_EQ(fixed.WriteBytes(bytes, 1, 6), 3);  // cut, no alignment
    EXPECT_EQ(BytesOf(fixed), (Bytes{0, 1, 2, 3}));
    EXPECT_EQ(fixed.WriteBytes(bytes, 1, 1), 0);
    EXPECT_EQ(grow.WriteBytes(bytes, 2, 3), 6);
    EXPECT_EQ(grow.size, 6);  // exactly what is needed
    wrap.Seek(0, 3);
    EXPECT_EQ(wrap.WriteBytes(bytes, 1, 6), 6);
    EXPECT_EQ(BytesOf(wrap), (Bytes{6, 3, 4, 5}));
    EXPECT_EQ(wrap.position, 1);
    EXPECT_EQ(fixed.WriteBytes(nullptr, 1, 2), 0);
    EXPECT_EQ(fixed.WriteBytes(bytes, 1, -2), 0);

    uint8_t out[6] = {};
    wrap.Seek(0, 2);
    EXPECT_EQ(wrap.ReadBytes(out, 1, 6), 6);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{4, 5, 6, 3, 4, 5}));
    fixed.Seek(0, 2);
    EXPECT_EQ(fixed.ReadBytes(out, 2, 3), 2);
    EXPECT_EQ(fixed.position, 4);
    EXPECT_EQ(fixed.ReadBytes(out, 1, 1), 0);
}

TEST_F(Buffers, Base64AndDigestsOfRanges) {
    Buffer_Standard b(3, buffer_fixed, 1);
    memcpy(b.data, "abc", 3);
    Val out;
    b.Base64Encode(&out.v, 0, -1);
    EXPECT_STREQ(ScriptValue_GetText(&out.v), "YWJj");
    b.Base64Encode(&out.v, 1, 100);
    EXPECT_STREQ(ScriptValue_GetText(&out.v), "YmM=");
    b.MD5(&out.v, 0, -1);
    EXPECT_STREQ(ScriptValue_GetText(&out.v), "900150983cd24fb0d6963f7d28e17f72");
    b.SHA1(&out.v, -5, 3);
    EXPECT_STREQ(ScriptValue_GetText(&out.v), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // A wrap buffer's range continues at byte 0: "bca" hashes like the text "bca".
    Buffer_Standard w(3, buffer_wrap, 1);
    memcpy(w.data, "abc", 3);
    w.MD5(&out.v, 1, 3);
    Buffer_Standard bca(3, buffer_fixed, 1);
    memcpy(bca.data, "bca", 3);
    Val expected;
    bca.MD5(&expected.v, 0, 3);
    EXPECT_STREQ(ScriptValue_GetText(&out.v), ScriptValue_GetText(&expected.v));

    // Decoding into an empty buffer takes 3 * length / 4 + 4 bytes: the data and zero bytes.
    Buffer_Standard decoded;
    EXPECT_EQ(decoded.Base64Decode("YWJj", 0, -1), 1);
    EXPECT_EQ(BytesOf(decoded), (Bytes{'a', 'b', 'c', 0, 0, 0, 0}));
    EXPECT_EQ(decoded.Base64Decode(nullptr, 0, -1), 0);
    Buffer_Standard small(4, buffer_fixed, 1);
    small.Base64Decode("YWJj", 2, -1);  // what fits
    EXPECT_EQ(BytesOf(small), (Bytes{0, 0, 'a', 'b'}));
}

}  // namespace
