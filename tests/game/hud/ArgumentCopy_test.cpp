// The value copy that hands a value to a built-in as an argument of its own (the kit's counted
// copy, ScriptValue_CopyInto underneath) and its release: kind and flags travel, strings and
// arrays gain a reference that the release gives back, an array gains an owner only when it had
// none, and only kinds 1 to 4 are ever handed to ScriptValue_Free.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"
#include "kit/Kit_Value.h"

namespace {

struct Tracked : OwnedObject {
    explicit Tracked(int* deleted) : deleted_(deleted) {}
    ~Tracked() override { ++*deleted_; }
    int* deleted_;
};

TEST(HudArgumentCopy, EveryKindTravelsWithItsFlagsAndOnlyStringsAndArraysCount) {
    ScriptString* text = ScriptString_Create("Y");
    ScriptValue arrayHolder;
    ScriptValue_SetUndefined(&arrayHolder);
    ScriptArray* ownedArray = ScriptArray_Create(&arrayHolder);  // held by its owner
    ScriptArray* freeArray = ScriptArray_Create(nullptr);        // no owner
    int marker = 0;

    struct Case {
        std::string what;
        uint32_t kindWord;
        uint64_t bits;
        bool released;  // handed to ScriptValue_Free
        int32_t* refCount;
    };
    const Case cases[] = {
        {"real", 0, 0x4059000000000000ull, false, nullptr},  // 100.0
        {"string", 1, reinterpret_cast<uintptr_t>(text), true, &text->refCount},
        {"array with an owner", 2, reinterpret_cast<uintptr_t>(ownedArray), true, &ownedArray->refCount},
        {"array without an owner", 2, reinterpret_cast<uintptr_t>(freeArray), true, &freeArray->refCount},
        {"pointer", 3, reinterpret_cast<uintptr_t>(&marker), true, nullptr},
        {"vec3", 4, 0x1234, true, nullptr},
        {"undefined", 5, 0, false, nullptr},
        {"object", 6, reinterpret_cast<uintptr_t>(&marker), false, nullptr},
        {"int32", 7, 0xDEADBEEF00000005ull, false, nullptr},
        {"vec4", 8, 0x99, false, nullptr},
        {"matrix", 9, 0x99, false, nullptr},
        {"int64", 10, 0x0123456789ABCDEFull, false, nullptr},
        {"accessor", 11, 0x99, false, nullptr},
        {"null", 12, 0, false, nullptr},
        {"bool", 13, 0x3FF0000000000000ull, false, nullptr},
        {"iterator", 14, 0x77, false, nullptr},
        {"unset", 0xFFFFFF, 0x55, false, nullptr},
        {"real with upper kind bits", 0x3A000000u, 0x4000000000000000ull, false, nullptr},
        {"string with upper kind bits", 0x01000001u, reinterpret_cast<uintptr_t>(text), true,
         &text->refCount},
        {"null string", 1, 0, true, nullptr},
        {"null array", 2, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptValue source;
        source.bits = c.bits;
        source.flags = VALUE_FLAG_WRITABLE | VALUE_FLAG_ENUMERABLE;
        source.kindWord = c.kindWord;
        const int32_t countBefore = c.refCount ? *c.refCount : 0;
        ScriptArray* array = (c.kindWord & VALUE_KIND_MASK) == 2 ? source.arr : nullptr;
        ScriptValue* ownerBefore = array ? array->owner : nullptr;
        {
            const wq::Value copy = wq::Value::CopyOf(&source);
            const ScriptValue* raw = copy.Raw();
            EXPECT_EQ(raw->kindWord, c.kindWord);
            EXPECT_EQ(raw->flags, source.flags);
            EXPECT_EQ(raw->NeedsRelease(), c.released);
            const uint32_t kind = c.kindWord & VALUE_KIND_MASK;
            if (kind == 0 || kind == 10 || kind == 13) {
                EXPECT_EQ(raw->bits, c.bits);
            }
            if (kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 7 || kind == 14) {
                EXPECT_EQ(static_cast<uint32_t>(raw->bits), static_cast<uint32_t>(c.bits));
            }
            if (c.refCount) {
                EXPECT_EQ(*c.refCount, countBefore + 1);
            }
            if (array) {
                EXPECT_EQ(array->owner, ownerBefore ? ownerBefore : raw);
            }
        }
        if (c.refCount) {
            EXPECT_EQ(*c.refCount, countBefore);
        }
        if (array) {
            EXPECT_EQ(array->owner, ownerBefore);
        }
    }
    EXPECT_EQ(marker, 0);

    text->DecRef();
    ScriptValue held;
    held.arr = ownedArray;
    held.flags = 0;
    held.kindWord = 2;
    ScriptValue_Free(&held);
    held.arr = freeArray;
    ScriptValue_Free(&held);
}

TEST(HudArgumentCopy, ACopyOfAnOwningPointerNeverOwns) {
    int deleted = 0;
    ScriptValue source;
    ScriptValue_MakePointer(&source, new Tracked(&deleted), VALUE_FLAG_OWNED | VALUE_FLAG_WRITABLE);
    {
        const wq::Value copy = wq::Value::CopyOf(&source);
        EXPECT_EQ(copy.Raw()->flags, static_cast<uint32_t>(VALUE_FLAG_WRITABLE));
        EXPECT_EQ(copy.Raw()->ptr, source.ptr);
    }
    EXPECT_EQ(deleted, 0);  // the copy's release left the object to its owner
    ScriptValue_Free(&source);
    EXPECT_EQ(deleted, 1);
}

}  // namespace
