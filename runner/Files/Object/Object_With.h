// The with iterator: a with block runs its body once per instance its target names, with self the
// instance and other the self outside the block. Compiled code keeps the iterator on its stack:
//
//   WithIterator it;
//   if (WithIterator_Begin(&it, &self, &other, target) > 0) {
//       do { ...body... } while (WithIterator_Next(&it, &self));
//   }
//   WithIterator_End(&it, &self, &other);
//
// Instances are collected at begin (the last one runs first, then the rest from the next-to-last
// back to the first), so instances the body creates are not visited.
#pragma once

#include <cstdint>

class CInstance;
class CObjectWq;

struct WithIterator {
    CInstance* savedSelf = nullptr;
    CInstance* savedOther = nullptr;
    CInstance** block = nullptr;   // entry 0 is null; the instances after the first one run
    CInstance** cursor = nullptr;  // one past the next entry to visit
};

// Collects the instances and enters the first; answers their number (0: the body does not run;
// -1: noone, global or local, which the caller does not handle here).
int32_t WithIterator_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target);
// Enters the next instance; false when there is none left.
bool WithIterator_Next(WithIterator* iterator, CInstance** self);
// Frees the collection and restores self and other.
void WithIterator_End(WithIterator* iterator, CInstance** self, CInstance** other);
// The object case of begin: the object's and its descendants' active instances, with those
// waiting on the object-change and activation lists, each once.
int32_t WithIterator_GatherObject(WithIterator* iterator, CInstance** self, CInstance** other,
                                  int32_t object);

// The gather list (one process-wide list; each instance at most once, in order of last linking).
void WithIterator_ResetGatherList();
void WithIterator_LinkInstance(CInstance* instance);
// The same, answering whether the instance was in the list before.
bool WithIterator_LinkInstanceCheck(CInstance* instance);
void WithIterator_GatherPendingA(const CObjectWq* object);
void WithIterator_GatherPendingB(const CObjectWq* object);
