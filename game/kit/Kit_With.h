// wq::With: a `with` block. The body runs once for each instance the target names, with self that
// instance and other the self outside the block; both are restored when the With ends, on every
// way out of the block (end, break, return).
//
//   for (wq::With with(s, obj::test_u); with.Next();) {
//       s.Self(iv::hp) += 1;          // s.self is the unit, s.other the instance outside
//   }
//   for (wq::With with(s, unitId); with.Next();) { ... }   // one instance by id
//
// The instances are collected when the With is made (the last collected runs first), so the body
// does not visit instances it creates. A target that names nothing (noone, an object without
// active instances, a missing id) runs the body no time.
#pragma once

#include <cstdint>

#include "Files/Object/Object_With.h"
#include "kit/Kit_Scope.h"

namespace wq {

class With {
public:
    With(Scope& s, int32_t target);
    // An instance id or object index held by a value, truncated.
    With(Scope& s, const Value& target) : With(s, target.Int()) {}
    ~With();
    With(const With&) = delete;
    With& operator=(const With&) = delete;

    // Enters the next instance: true while the body is to run.
    bool Next();
    // The number of instances collected (0 or less: the body does not run).
    int32_t Count() const { return count_; }

private:
    CInstance*& self_;
    CInstance*& other_;
    WithIterator iterator_;
    int32_t count_;
    bool started_ = false;
};

}  // namespace wq
