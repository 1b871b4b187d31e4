// A list of the runtime held by index, as the effect objects walk their parallel lists: each
// access is the list built-in of the same name, called for the scope's self.
//
//   List dots(s, s.Self(iv::dot_x));
//   for (int32_t k = 0; k < dots.Size(); ++k) dots.Set(k, dots.At(k) + 0.1);
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace combat {

class List {
public:
    List(const wq::Scope& s, const wq::Value& id) : s_(s), id_(id) {}

    int32_t Size() const { return s_.Call(wq::fn::ds_list_size, {id_}).Int(); }
    bool Empty() const { return s_.Call(wq::fn::ds_list_empty, {id_}).Truth(); }
    wq::Value At(int32_t k) const { return s_.Call(wq::fn::ds_list_find_value, {id_, k}); }
    double Real(int32_t k) const { return At(k).Real(); }
    void Set(int32_t k, const wq::Value& v) const { s_.Call(wq::fn::ds_list_set, {id_, k, v}); }
    void Add(const wq::Value& v) const { s_.Call(wq::fn::ds_list_add, {id_, v}); }
    void Delete(int32_t k) const { s_.Call(wq::fn::ds_list_delete, {id_, k}); }
    const wq::Value& Id() const { return id_; }

private:
    const wq::Scope& s_;
    wq::Value id_;
};

}  // namespace combat
