#include <gtest/gtest.h>

#include "Files/Function/Function_Table.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "support/ErrorCapture.h"

namespace {
using Routine = void (*)(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*);

class VertexFormatTest : public GraphicsTest {
protected:
    // Calls a built-in and answers its real result.
    double Call(Routine routine, std::initializer_list<double> args = {}) {
        ScriptValue argv[4], result;
        int argc = 0;
        for (double d : args)
            ScriptValue_MakeReal(&argv[argc++], d);
        ScriptValue_SetUndefined(&result);
        routine(&result, nullptr, nullptr, argc, argv);
        EXPECT_TRUE(result.Is(ValueKind::Real));
        return result.real;
    }
    int32_t Format(std::initializer_list<Routine> adds) {
        Call(F_VertexFormatBegin);
        for (Routine add : adds)
            Call(add);
        return static_cast<int32_t>(Call(F_VertexFormatEnd));
    }
};
}  // namespace

TEST_F(VertexFormatTest, ElementsOffsetsAndDeclaration) {
    Call(F_VertexFormatBegin);
    Call(F_VertexFormatAddPosition);
    Call(F_VertexFormatAddColour);
    Call(F_VertexFormatAddTexcoord);
    Call(F_VertexFormatAddCustom, {VERTEX_TYPE_FLOAT4, VERTEX_USAGE_TEXCOORD});
    Call(F_VertexFormatAddCustom, {VERTEX_TYPE_UBYTE4, 6});
    int32_t id = static_cast<int32_t>(Call(F_VertexFormatEnd));
    EXPECT_EQ(id, VERTEX_FORMAT_ID_BIT);
    const VertexFormat* f = VertexFormat_Lookup(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 5);
    EXPECT_EQ(f->stride, 8 + 4 + 8 + 16 + 4);
    EXPECT_EQ(f->mask, 0x1Fu);
    const int32_t offsets[] = {0, 8, 12, 20, 36};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->elements[i].offset, offsets[i]);
        EXPECT_EQ(f->elements[i].bit, 1u << i);
    }
    ASSERT_NE(f->declaration, nullptr);
    ASSERT_EQ(f->declaration->elementCount, 5);
    const GfxVertexElement* e = f->declaration->elements;
    EXPECT_EQ(e[0].type, GFX_DECLTYPE_FLOAT2);
    EXPECT_EQ(e[0].usage, GFX_DECLUSAGE_POSITION);
    EXPECT_EQ(e[1].type, GFX_DECLTYPE_COLOR);
    EXPECT_EQ(e[1].usage, GFX_DECLUSAGE_COLOR);
    EXPECT_EQ(e[3].usage, GFX_DECLUSAGE_TEXCOORD);
    EXPECT_EQ(e[3].usageIndex, 1);  // the second element of its usage
    EXPECT_EQ(e[3].offset, 20);
    EXPECT_EQ(e[4].type, GFX_DECLTYPE_UBYTE4);
    EXPECT_EQ(e[4].usage, GFX_DECLUSAGE_BLENDWEIGHT);
    EXPECT_TRUE(BuiltinErrors().empty());

    // A format without elements has stride 0.
    const VertexFormat* empty = VertexFormat_Lookup(Format({}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->stride, 0);
}

TEST_F(VertexFormatTest, MessagesAndTheThirtyThirdElement) {
    Call(F_VertexFormatAddNormal);
    Call(F_VertexFormatEnd);
    Call(F_VertexFormatAddCustom, {1, 1});
    Call(F_VertexFormatBegin);
    Call(F_VertexFormatBegin);
    Call(F_VertexFormatAddPosition3D, {1});
    Call(F_VertexFormatAddCustom, {7, 1});
    Call(F_VertexFormatAddCustom, {1, 15});
    for (int i = 0; i < 32; ++i)
        Call(F_VertexFormatAddCustom, {VERTEX_TYPE_FLOAT1, 1});
    EXPECT_EQ(Call(F_VertexFormatAddColour), -1.0);
    Call(F_VertexFormatAddCustom, {1, 1});
    const std::vector<std::string> expected = {
        "vertex_format_add_normal(): haven't started a new format.",
        "vertex_format_end(): Can't end format, you haven't started one yet.",
        "vertex_format_add_custom(): haven't started a new format.",
        "vertex_format_begin(): Can't start a new format, still creating another one.",
        "vertex_format_add_position_3d(): Illegal argument count",
        "vertex_format_add_custom(): illegal types",
        "vertex_format_add_custom(): illegal usage",
        "vertex_format_add_colour(): Too many elements",
        "vertex_format_add_custom(): Too many elements",
    };
    EXPECT_EQ(BuiltinErrors(), expected);
    const VertexFormat* f = VertexFormat_Lookup(static_cast<int32_t>(Call(F_VertexFormatEnd)));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 32);
    EXPECT_EQ(f->stride, 128);
    EXPECT_EQ(f->mask, 0xFFFFFFFFu);
}

TEST_F(VertexFormatTest, DeletedIdsAreReused) {
    int32_t first = Format({F_VertexFormatAddPosition});
    int32_t second = Format({F_VertexFormatAddColour});
    EXPECT_EQ(second, VERTEX_FORMAT_ID_BIT | 1);
    int32_t live = device.LiveObjectCount();
    Call(F_VertexFormatDelete, {static_cast<double>(first)});
    EXPECT_EQ(device.LiveObjectCount(), live - 1);  // its declaration is released
    EXPECT_EQ(VertexFormat_Lookup(first), nullptr);
    EXPECT_NE(VertexFormat_Lookup(second), nullptr);  // still found with the first entry empty
    Call(F_VertexFormatDelete, {static_cast<double>(second)});
    EXPECT_EQ(VertexFormat_Lookup(second), nullptr);
    Call(F_VertexFormatDelete, {static_cast<double>(second)});  // no format: nothing happens
    EXPECT_EQ(Format({F_VertexFormatAddNormal}), first);
    EXPECT_EQ(Format({F_VertexFormatAddNormal}), second);

    for (int32_t id : {1, -1, VERTEX_FORMAT_ID_BIT | 2, 0x3000000, INT32_MIN | VERTEX_FORMAT_ID_BIT})
        EXPECT_EQ(VertexFormat_Lookup(id), nullptr) << id;

    ErrorCapture errors;
    Call(F_VertexFormatDelete);
    EXPECT_EQ(errors.messages().size(), 1u);
}

TEST_F(VertexFormatTest, RegistersItsBuiltins) {
    Function_Clear();
    RegisterVertexFormatBuiltins();
    int id = -1;
    for (const char* name : {"vertex_format_begin", "vertex_format_add_texcoord",
                             "vertex_format_add_textcoord", "vertex_format_delete"}) {
        ASSERT_TRUE(Function_Find(name, &id)) << name;
        const char* found = nullptr;
        int argumentCount = -2, flag = -1;
        Function_GetInfo(id, &found, nullptr, &argumentCount, &flag);
        EXPECT_EQ(flag, 0);
    }
    Function_Clear();
}

TEST(TrimCopy, TrimsControlAndSpaceCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"  a b  ", "a b"}, {"   ", ""}, {"\t\nx\r", "x"}, {"", ""}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        char* destination = String_Duplicate("old");
        TrimCopy(&destination, c.in);
        if (c.out)
            EXPECT_STREQ(destination, c.out);
        else
            EXPECT_EQ(destination, nullptr);
        MM_FREE(destination);
    }
}
