// The runtime's three growable arrays of pointer-sized words, as the resource tables use them:
//   cARRAY_CLASS<T>     owns T* objects: releasing (length 0, Delete) deletes them;
//   cARRAY_MEMORY<T>    owns texts or blocks: releasing frees those the memory manager handed out
//                       and leaves other pointers alone (texts inside the game-data file);
//   cARRAY_STRUCTURE<T> plain values: releasing does nothing to them.
// Storage comes from the memory manager; new words are zero (the manager zero-fills growth).
// Element access is unchecked, as in the tables that use them; Get() is the checked form.
#pragma once

#include <cstdint>
#include <cstring>

#include "Platform/MemoryManager.h"

template <typename T, typename Release>
class cARRAY_BASE {
public:
    cARRAY_BASE() = default;
    ~cARRAY_BASE() { SetLength(0); }
    cARRAY_BASE(const cARRAY_BASE&) = delete;
    cARRAY_BASE& operator=(const cARRAY_BASE&) = delete;

    int32_t GetLength() const { return length; }
    T& operator[](int32_t index) { return items[index]; }
    const T& operator[](int32_t index) const { return items[index]; }
    // The element at `index`, or a zero value outside 0 .. length - 1.
    T Get(int32_t index) const { return (items && index >= 0 && index < length) ? items[index] : T{}; }
    T* Items() { return items; }

    // Length 0 releases every element and frees the storage; any other length reallocates.
    void SetLength(int32_t n) {
        if (n < 0) n = 0;
        if (n == 0) {
            if (items) {
                for (int32_t i = 0; i < length; ++i)
                    Release::Run(items[i]);
                MemoryManager::Free(items);
            }
            items = nullptr;
            length = 0;
            return;
        }
        if (n == length && items) return;
        MemoryManager::SetLength(&items, sizeof(T) * static_cast<size_t>(n), __FILE__, __LINE__);
        // Shrinking keeps the dropped words' owners responsible for them: callers shrink only
        // after moving or releasing what lay beyond the new end.
        length = n;
    }
    void Clear() { SetLength(0); }

    // Length + 1; everything from `index` on moves up one place; the element lands at `index`.
    void Insert(int32_t index, T element) {
        if (index < 0 || index > length) return;
        int32_t old = length;
        SetLength(length + 1);
        if (old > index)
            memmove(&items[index + 1], &items[index], sizeof(T) * static_cast<size_t>(old - index));
        items[index] = element;
    }

    // Releases the element at `index`, moves every later one down and clears the last slot; the
    // length stays. Ignored outside the array.
    void Delete(int32_t index) {
        if (!items || index < 0 || index >= length) return;
        Release::Run(items[index]);
        if (index < length - 1)
            memmove(&items[index], &items[index + 1], sizeof(T) * static_cast<size_t>(length - 1 - index));
        items[length - 1] = T{};
    }

    // Frees the storage without releasing the elements.
    void Free() {
        if (items) MemoryManager::Free(items);
        items = nullptr;
        length = 0;
    }

private:
    int32_t length = 0;
    T* items = nullptr;
};

struct cARRAY_ReleaseDelete {
    template <typename T>
    static void Run(T* p) {
        delete p;
    }
};
struct cARRAY_ReleaseMemory {
    // The manager ignores pointers it did not hand out and pointers inside its large blocks
    // (texts inside the game-data file), so every element can be offered to it.
    static void Run(const void* p) { MemoryManager::Free(const_cast<void*>(p)); }
};
struct cARRAY_ReleaseNothing {
    template <typename T>
    static void Run(const T&) {}
};

template <typename T>
using cARRAY_CLASS = cARRAY_BASE<T*, cARRAY_ReleaseDelete>;
template <typename T>
using cARRAY_MEMORY = cARRAY_BASE<T*, cARRAY_ReleaseMemory>;
template <typename T>
using cARRAY_STRUCTURE = cARRAY_BASE<T, cARRAY_ReleaseNothing>;
