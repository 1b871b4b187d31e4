// A table of named resources by index (paths, timelines, rooms, backgrounds, sprites, fonts,
// scripts): each slot holds an owned object or nothing, and an owned name or none.
//   - A slot exists when it holds an object; Get answers null outside the table or for an empty
//     slot, and Name answers "<undefined>" for either.
//   - Additions go at the end and are named "__new<kind><index>"; indices never move except
//     through DeleteMovingDown.
//   - Find compares names exactly and answers the lowest existing index (FindLast the highest),
//     or -1; a table given a NameIndex asks it instead.
// The slot storage and names live in the untyped core (NamedTable.cpp); the template only adds the
// element type, so the header stays cheap to include.
#pragma once

#include <cstdint>

// A faster name lookup that a table keeps up to date as names come and go (the sprite table's
// hash map). The table owns the name texts; the index keeps their pointers.
class NameIndex {
public:
    virtual void Insert(const char* name, int32_t index) = 0;
    virtual bool Delete(const char* name, int32_t index) = 0;
    // The index for the name, or -1.
    virtual int32_t Find(const char* name) const = 0;
    // Forgets every name.
    virtual void Init() = 0;

protected:
    ~NameIndex() = default;
};

class NamedTableCore {
public:
    NamedTableCore(const NamedTableCore&) = delete;
    NamedTableCore& operator=(const NamedTableCore&) = delete;

    // Slots in use (those of Append, Reset and Place); indices 0 .. Count() - 1.
    int32_t Count() const { return count; }
    // Slots allocated: the count grows into them `growStep` at a time.
    int32_t Capacity() const { return capacity; }
    bool Exists(int32_t index) const { return Slot(index) != nullptr; }
    // The slot's name, "<undefined>" unless the slot exists and is named.
    const char* Name(int32_t index) const;
    // The slot's own name text, null when it has none (or outside the table).
    const char* SlotName(int32_t index) const;
    // Exact, case-sensitive; -1 for null or no match.
    int32_t Find(const char* name) const;
    int32_t FindLast(const char* name) const;

    // A new empty slot at the end named "__new<kind><index>"; its index.
    int32_t Append();
    // Gives up the last slot (a failed addition): its object and name go, the count drops by one,
    // and the next addition reuses its index and name.
    void DropLast();
    // Deletes the object and frees the name; the slot stays, empty. False unless it exists.
    bool Delete(int32_t index);
    // Deletes the object, then every later slot (object and name) moves down one index and the
    // last slot becomes empty; the count stays. False unless it exists.
    bool DeleteMovingDown(int32_t index);
    // Deletes every object in index order, frees the names and the storage; the count is 0.
    void Free();
    // Free, then `n` empty unnamed slots (a table about to be read).
    void Reset(int32_t n);

protected:
    using Destroy = void (*)(void*);
    // Constant: a table is usable before any dynamic initialisation runs.
    constexpr NamedTableCore(const char* kind, Destroy destroy, int32_t growStep, NameIndex* index)
        : kind(kind), destroy(destroy), growStep(growStep < 1 ? 1 : growStep), nameIndex(index) {}
    ~NamedTableCore();

    void* Slot(int32_t index) const { return InRange(index) ? items[index] : nullptr; }
    // Puts the object in the slot, deleting the one it held. The table owns what it is given:
    // outside the table the object is deleted and nothing changes.
    void SetSlot(int32_t index, void* item);
    // SetSlot, and the slot's name becomes a copy of `name` (none for null).
    void PlaceSlot(int32_t index, void* item, const char* name);

private:
    bool InRange(int32_t index) const { return index >= 0 && index < count; }
    void Grow(int32_t newCapacity);
    void ForgetName(int32_t index);

    const char* kind;
    Destroy destroy;
    int32_t growStep;
    NameIndex* nameIndex;
    void** items = nullptr;
    char** names = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

template <typename T>
class NamedTable : public NamedTableCore {
public:
    // `kind` names new slots ("path" gives "__newpath3"); it must outlive the table.
    constexpr explicit NamedTable(const char* kind, int32_t growStep = 1, NameIndex* index = nullptr)
        : NamedTableCore(kind, &DeleteItem, growStep, index) {}

    T* Get(int32_t index) const { return static_cast<T*>(Slot(index)); }
    void Set(int32_t index, T* item) { SetSlot(index, item); }
    void Place(int32_t index, T* item, const char* name) { PlaceSlot(index, item, name); }
    // Append with the object in the new slot; its index.
    int32_t Add(T* item) {
        int32_t index = Append();
        SetSlot(index, item);
        return index;
    }

private:
    static void DeleteItem(void* item) { delete static_cast<T*>(item); }
};
