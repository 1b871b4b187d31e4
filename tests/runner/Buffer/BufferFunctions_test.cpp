// The buffer table and the buffer_* rows as compiled code calls them: indices, reports, files in
// the sandbox, clamped ranges, and the direct entry Buffer_WriteValue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_Direct.h"
#include "runner/IO/FileSandbox.h"
#include "support/ErrorCapture.h"

namespace {

using namespace file_test;
using Bytes = std::vector<uint8_t>;

class BufferRows : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        BufferFunctions_Register();
    }
    static int32_t Create(int32_t size, int32_t type, int32_t alignment) {
        return static_cast<int32_t>(Real("buffer_create", {R(size), R(type), R(alignment)}));
    }
    // buffer_exists answers a bool.
    static bool Exists(double index) {
        ScriptValue r = Call("buffer_exists", {R(index)});
        EXPECT_EQ(r.Kind(), ValueKind::Bool);
        const bool exists = r.real != 0;
        ScriptValue_Release(&r);
        return exists;
    }
    static Bytes BytesOf(int32_t index) {
        const IBuffer* b = Buffer_Get(index);
        return b ? Bytes(b->data, b->data + b->size) : Bytes{};
    }
    ErrorCapture fatal;
};

TEST_F(BufferRows, CreateChecksItsArgumentsAndFillsTheLowestSlot) {
    EXPECT_EQ(Create(0, buffer_fixed, 1), -1);
    EXPECT_EQ(Create(16, buffer_fixed, 1025), -1);
    EXPECT_EQ(Create(16, buffer_fixed, 0), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"buffer_create: Illegal size", "buffer_create: Illegal alignment size",
                                                   "buffer_create: Illegal alignment size"}));
    EXPECT_EQ(Create(16, buffer_fixed, 1024), 0);  // the first buffer, alignment 1024 taken as 1
    EXPECT_EQ(Buffer_Count(), 32);
    EXPECT_EQ(Buffer_Get(0)->alignment, 1);
    EXPECT_EQ(Create(8, buffer_fast, 1), 1);
    EXPECT_NE(dynamic_cast<Buffer_Fast*>(Buffer_Get(1)), nullptr);
    Call("buffer_delete", {R(0)});
    EXPECT_EQ(Create(4, buffer_wrap, 1), 0);  // a freed index is reused
    EXPECT_TRUE(fatal.messages().empty());
    // A type above 4 is fatal; the slot stays empty.
    const int32_t index = Create(4, 5, 1);
    ASSERT_EQ(fatal.messages().size(), 1u);
    EXPECT_NE(fatal.last().find("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
                                "buffer_fast, buffer_vbuffer"),
              std::string::npos);
    EXPECT_EQ(Buffer_Get(index), nullptr);
    // The table grows by doubling once every slot is used.
    for (int i = 0; i < 40; ++i)
        Create(1, buffer_fixed, 1);
    EXPECT_EQ(Buffer_Count(), 64);
}

TEST_F(BufferRows, WriteReadSeekAndTellThroughTheRows) {
    const int32_t b = Create(16, buffer_fixed, 4);
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_u8), R(0xAB)}), 0);
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_u32), R(0x11223344)}), 0);
    const Bytes written = BytesOf(b);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), (Bytes{0xAB, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(Real("buffer_tell", {R(b)}), 8);
    EXPECT_EQ(Real("buffer_seek", {R(b), R(0), R(1)}), 1);
    EXPECT_EQ(Real("buffer_tell", {R(b)}), 1);  // as stored, not aligned
    EXPECT_EQ(Real("buffer_read", {R(b), R(buffer_u32)}), 0x11223344);  // aligned first
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_f16), R(1)}), -1);
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_f64), R(1)}), 0);
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_f64), R(1)}), -2);
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 16);
    EXPECT_EQ(Real("buffer_sizeof", {R(buffer_f64)}), 8);
    EXPECT_EQ(Real("buffer_sizeof", {R(buffer_string)}), 0);

    const int32_t t = Create(4096, buffer_grow, 4);
    for (const char* type : {"buffer_string", "buffer_text"}) {
        SCOPED_TRACE(type);
        Call("buffer_seek", {R(t), R(0), R(0)});
        const int32_t dataType = std::string(type) == "buffer_string" ? buffer_string : buffer_text;
        EXPECT_EQ(Real("buffer_write", {R(t), R(dataType), S("abc")}), 0);
        EXPECT_EQ(Real("buffer_tell", {R(t)}), dataType == buffer_string ? 4 : 3);
        Call("buffer_seek", {R(t), R(0), R(0)});
        EXPECT_EQ(Text("buffer_read", {R(t), R(dataType)}), "abc");
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BufferRows, ReadingPastTheEndReportsOnceForStandardBuffersOnly) {
    const int32_t fixed = Create(2, buffer_fixed, 1), fast = Create(2, buffer_fast, 1);
    for (int32_t b : {fixed, fast})
        Call("buffer_seek", {R(b), R(0), R(2)});
    EXPECT_EQ(Real("buffer_read", {R(fast), R(buffer_u8)}), 0);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Real("buffer_read", {R(fixed), R(buffer_u8)}), 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Attempting to read from outside the buffer, returning 0"}));
    Reports().clear();
    Call("buffer_seek", {R(fixed), R(0), R(0)});
    EXPECT_EQ(Real("buffer_read", {R(fixed), R(buffer_f16)}), 0);  // a refused type is silent
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BufferRows, BadIndicesReportAndLeaveTheFirstResult) {
    const int32_t b = Create(4, buffer_fixed, 1);
    Call("buffer_delete", {R(b)});
    const double B = b;
    const struct {
        const char* name;
        std::vector<double> args;
        double result;
    } cases[] = {
        {"buffer_write", {B, buffer_u8, 1}, -1}, {"buffer_read", {B, buffer_u8}, 0},
        {"buffer_peek", {B, 0, buffer_u8}, 0},   {"buffer_seek", {B, 0, 0}, -1},
        {"buffer_get_size", {B}, -1},           {"buffer_tell", {B}, -1},
        {"buffer_write", {-1, buffer_u8, 1}, -1}, {"buffer_get_size", {99}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reports().clear();
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id));
        std::vector<ScriptValue> args;
        for (double d : c.args)
            args.push_back(R(d));
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(args.size()), id, args.data());
        EXPECT_EQ(result.real, c.result);
        EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal Buffer Index"}));
    }
    Reports().clear();
    // exists and delete never report.
    EXPECT_FALSE(Exists(b));
    EXPECT_FALSE(Exists(-1));
    EXPECT_FALSE(Exists(1000));
    Call("buffer_delete", {R(b)});
    Call("buffer_delete", {R(-3)});
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(Exists(Create(1, buffer_grow, 1)));
    // The direct entry answers like its row.
    ScriptValue v = R(1);
    EXPECT_EQ(Buffer_WriteValue(1000, buffer_u8, &v), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal Buffer Index"}));
}

TEST_F(BufferRows, TheDirectEntryWritesLikeTheRow) {
    const int32_t viaRow = Create(4, buffer_grow, 1), direct = Create(4, buffer_grow, 1);
    const struct {
        int32_t type;
        double value;
    } writes[] = {{buffer_u32, 2}, {buffer_s32, -11}, {buffer_u8, 300}, {buffer_f64, 0.25}, {buffer_u16, 65537}};
    for (const auto& w : writes) {
        ScriptValue v = R(w.value);
        EXPECT_EQ(Buffer_WriteValue(direct, w.type, &v), Real("buffer_write", {R(viaRow), R(w.type), R(w.value)}));
    }
    ScriptValue text = S("name");
    EXPECT_EQ(Buffer_WriteValue(direct, buffer_string, &text), 0);
    ScriptValue_Release(&text);
    Call("buffer_write", {R(viaRow), R(buffer_string), S("name")});
    EXPECT_EQ(BytesOf(direct), BytesOf(viaRow));
    EXPECT_EQ(Buffer_Get(direct)->position, Buffer_Get(viaRow)->position);
    const int32_t fast = Create(4, buffer_fast, 1);
    ScriptValue v = R(1);
    EXPECT_EQ(Buffer_WriteValue(fast, buffer_u32, &v), -4);
}

TEST_F(BufferRows, DeleteRefusesABufferInUse) {
    const int32_t b = Create(4, buffer_fixed, 1);
    Buffer_Get(b)->useCount = 1;
    Call("buffer_delete", {R(b)});
    EXPECT_NE(Buffer_Get(b), nullptr);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Cannot delete buffer, it's in use"}));
    Buffer_Get(b)->useCount = 0;
    Call("buffer_delete", {R(b)});
    EXPECT_EQ(Buffer_Get(b), nullptr);
}

TEST_F(BufferRows, SaveAndLoadGoThroughTheSandbox) {
    const int32_t b = Create(4, buffer_fixed, 1);
    Call("buffer_poke", {R(b), R(0), R(buffer_u32), R(0x64636261)});
    EXPECT_EQ(Real("buffer_save", {R(b), S("out/whole.bin")}), 0);
    EXPECT_EQ(Get(save / "out/whole.bin"), "abcd");
    Call("buffer_save_ext", {R(b), S("part.bin"), R(1), R(2)});
    EXPECT_EQ(Get(save / "part.bin"), "bc");
    Call("buffer_save_ext", {R(b), S("clamped.bin"), R(-3), R(100)});
    EXPECT_EQ(Get(save / "clamped.bin"), "abcd");
    Call("buffer_save_ext", {R(b), S("negative.bin"), R(0), R(-1)});  // a negative size does nothing
    EXPECT_FALSE(fs::exists(save / "negative.bin"));

    // buffer_load: the save area's copy, else the bundle's; a grow buffer of exactly the file.
    Put(bundle / "ten.bin", "0123456789");
    const int32_t loaded = static_cast<int32_t>(Real("buffer_load", {S("ten.bin")}));
    ASSERT_NE(Buffer_Get(loaded), nullptr);
    EXPECT_EQ(Buffer_Get(loaded)->type, buffer_grow);
    EXPECT_EQ(Buffer_Get(loaded)->size, 10);
    Put(save / "ten.bin", "ABC");
    EXPECT_EQ(BytesOf(static_cast<int32_t>(Real("buffer_load", {S("ten.bin")}))), (Bytes{'A', 'B', 'C'}));

    // Into a 4-byte fixed buffer at offset 2: what fits; into a grow buffer: it grows.
    const int32_t fixed = Create(4, buffer_fixed, 1), grow = Create(4, buffer_grow, 1);
    Call("buffer_load_ext", {R(fixed), S("bundle_only.bin"), R(2)});
    Put(bundle / "bundle_only.bin", "0123456789");
    Call("buffer_load_ext", {R(fixed), S("bundle_only.bin"), R(2)});
    EXPECT_EQ(BytesOf(fixed), (Bytes{0, 0, '0', '1'}));
    Call("buffer_load_ext", {R(grow), S("bundle_only.bin"), R(2)});
    EXPECT_EQ(Buffer_Get(grow)->size, 12);
    Call("buffer_load_partial", {R(fixed), S("bundle_only.bin"), R(8), R(5), R(0)});
    EXPECT_EQ(BytesOf(fixed), (Bytes{'8', '9', '0', '1'}));
    EXPECT_TRUE(Reports().empty());

    for (const char* name : {"missing.bin", "http://host/file.bin", "https://host/ten.bin"}) {
        Reports().clear();
        EXPECT_EQ(Real("buffer_load", {S(name)}), -1) << name;
        EXPECT_EQ(Reports(), (std::vector<std::string>{"Cannot load buffer file"}));
    }
}

TEST_F(BufferRows, CopyChecksBothIndices) {
    const int32_t a = Create(4, buffer_fixed, 1), b = Create(4, buffer_fixed, 1);
    const struct {
        int32_t source, destination;
        const char* report;
    } cases[] = {{a, 77, "Illegal Source Buffer Index"},
                 {-1, b, "Illegal Source Buffer Index"},
                 {a, a, "Source and Destination buffers can't be the same"}};
    for (const auto& c : cases) {
        Reports().clear();
        EXPECT_EQ(Real("buffer_copy", {R(c.source), R(0), R(4), R(c.destination), R(0)}), 0);
        EXPECT_EQ(Reports(), (std::vector<std::string>{c.report}));
    }
    Call("buffer_fill", {R(a), R(0), R(buffer_u8), R(7), R(4)});
    Call("buffer_copy", {R(a), R(1), R(-2), R(b), R(0)});  // a negative size does nothing
    EXPECT_EQ(BytesOf(b), Bytes(4, 0));
    Call("buffer_copy", {R(a), R(1), R(100), R(b), R(2)});
    EXPECT_EQ(BytesOf(b), (Bytes{0, 0, 7, 7}));
}

TEST_F(BufferRows, ResizeFillAddressDigestsAndBase64) {
    const int32_t b = Create(4, buffer_fixed, 4);
    Call("buffer_resize", {R(b), R(0)});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"buffer_resize: Illegal size"}));
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 4);
    Call("buffer_resize", {R(b), R(8)});
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 8);
    Call("buffer_fill", {R(b), R(0), R(buffer_u8), R(255), R(8)});
    EXPECT_EQ(BytesOf(b), (Bytes{0xFF, 0, 0, 0, 0xFF, 0, 0, 0}));

    // All 64 bits of the address.
    ScriptValue address = Call("buffer_get_address", {R(b)});
    EXPECT_EQ(address.Kind(), ValueKind::Pointer);
    EXPECT_EQ(address.ptr, static_cast<void*>(Buffer_Get(b)->data));
    Reports().clear();
    ScriptValue missing = Call("buffer_get_address", {R(55)});
    EXPECT_EQ(missing.Kind(), ValueKind::Pointer);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"buffer_get_address: Illegal Buffer Index"}));

    const int32_t t = Create(3, buffer_fixed, 1);
    Call("buffer_poke", {R(t), R(0), R(buffer_text), S("abc")});
    EXPECT_EQ(Text("buffer_md5", {R(t), R(0), R(3)}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("buffer_sha1", {R(t), R(-4), R(99)}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Text("buffer_base64_encode", {R(t), R(1), R(2)}), "YmM=");
    EXPECT_TRUE(IsUndefined("buffer_md5", {R(t), R(0), R(-1)}));  // a negative size does nothing

    const int32_t decoded = static_cast<int32_t>(Real("buffer_base64_decode", {S("YWJj")}));
    EXPECT_EQ(BytesOf(decoded), (Bytes{'a', 'b', 'c', 0, 0, 0, 0}));
    Call("buffer_base64_decode_ext", {R(t), S("eHk="), R(1)});
    EXPECT_EQ(BytesOf(t), (Bytes{'a', 'x', 'y'}));
}

TEST_F(BufferRows, SurfaceAndVertexRowsReportWhatIsMissing) {
    const double b = Create(64, buffer_fixed, 1);
    const struct {
        const char* name;
        std::vector<double> args;
        const char* report;
    } cases[] = {
        {"buffer_get_surface", {b, 9, 0, 0, 0}, "Error in buffer_get_surface(): surface does not exist"},
        {"buffer_get_surface", {-1, 9, 0, 0, 0}, "Error in buffer_get_surface(): Illegal Buffer Index"},
        {"buffer_set_surface", {b, 9, 0, 0, 0}, "Error in buffer_set_surface(): surface does not exist"},
        {"buffer_set_surface", {77, 9, 0, 0, 0}, "Error in buffer_set_surface(): Illegal Buffer Index"},
        {"buffer_create_from_vertex_buffer", {0, buffer_fixed, 1},
         "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer_ext", {0, buffer_fixed, 1, 0, 3},
         "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist."},
        {"buffer_copy_from_vertex_buffer", {0, 0, 3, b, 0},
         "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reports().clear();
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id));
        std::vector<ScriptValue> args;
        for (double d : c.args)
            args.push_back(R(d));
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(args.size()), id, args.data());
        EXPECT_EQ(Reports(), (std::vector<std::string>{c.report}));
        ScriptValue_Release(&result);
    }
}

TEST_F(BufferRows, AValueOfAKindTheTypeCannotTakeIsReportedAsTheGetterDoes) {
    const int32_t b = Create(8, buffer_grow, 1);
    ScriptValue undefined;
    ScriptValue_SetUndefined(&undefined);
    Real("buffer_write", {R(b), R(buffer_u32), undefined});
    ASSERT_EQ(fatal.messages().size(), 1u);
    EXPECT_NE(fatal.last().find("buffer_write argument 3 incorrect type"), std::string::npos);
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_text), R(4)}), -1);
    EXPECT_EQ(fatal.messages().size(), 2u);
    // Numbers held as texts convert as the getters convert them.
    EXPECT_EQ(Real("buffer_write", {R(b), R(buffer_u8), S("12")}), 0);
    Call("buffer_seek", {R(b), R(0), R(4)});
    EXPECT_EQ(Real("buffer_read", {R(b), R(buffer_u8)}), 12);
}

}  // namespace
