#include "kit/Kit_With.h"

namespace wq {

With::With(Scope& s, int32_t target) : self_(s.self), other_(s.other) {
    count_ = WithIterator_Begin(&iterator_, &self_, &other_, target);
}

With::~With() {
    WithIterator_End(&iterator_, &self_, &other_);
}

bool With::Next() {
    if (!started_) {
        started_ = true;
        return count_ > 0;
    }
    return count_ > 0 && WithIterator_Next(&iterator_, &self_);
}

}  // namespace wq
