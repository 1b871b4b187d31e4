// Garbage collection of script objects: they are not reference counted, so in script-object mode
// a mark-and-sweep pass at the start of every step frees those nothing reaches. The roots are the
// global object, the current room's active and deactivated instances, the camera manager's script
// instance, every value a data structure holds and what the script-object runtime keeps (its
// prototypes, global scope object and pending exception).
#pragma once

class QzObjectBase;

// With a null `object`: one collection (nothing happens outside script-object mode); the answer
// is false. With an object: nothing is freed; true when the marking did not reach it.
bool GarbageCollect(QzObjectBase* object);
